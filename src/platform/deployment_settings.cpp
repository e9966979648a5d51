/*
 * Builds the settings in two layers: the compiled defaults first, then the keys found in an
 * optional JSON override file. The take helpers write a key's value over the default in place and
 * leave the default alone when the key is absent, so an override file may name just the addresses
 * it changes. Every problem goes through fail, which throws with the file's path in the message.
 */
#include "platform/deployment_settings.h"

#include "deployment_defaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

namespace talvik {

namespace {

// Blank entries are dropped and the rest trimmed: "a, ,b" gives a and b, and an empty text gives
// an empty list.
QStringList splitList(const QString &commaSeparated)
{
    QStringList result;
    for (const QString &part : commaSeparated.split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

// Never returns, so callers can go on after a failed check without an else branch.
[[noreturn]] void fail(const QString &path, const QString &why)
{
    // Both texts are filled in by one arg call; with two chained calls, a "%2" inside the path
    // would be replaced as well.
    throw DeploymentError(QStringLiteral("deployment file %1: %2").arg(path, why).toStdString());
}

void takeString(const QJsonObject &object, const char *key, QString &target, const QString &path)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Only a missing key keeps the default. An explicit null is not undefined and fails the type
    // check below, while an empty string is a valid override.
    if (value.isUndefined())
        return;
    if (!value.isString())
        fail(path, QStringLiteral("\"%1\" must be a string").arg(QLatin1String(key)));
    target = value.toString();
}

void takeStringList(const QJsonObject &object, const char *key, QStringList &target, const QString &path)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return;
    if (!value.isArray())
        fail(path, QStringLiteral("\"%1\" must be an array of strings").arg(QLatin1String(key)));
    // Collected apart and assigned at the end: the list replaces the default list rather than
    // adding to it, and an empty array empties it.
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            fail(path, QStringLiteral("\"%1\" must be an array of strings").arg(QLatin1String(key)));
        list.append(item.toString());
    }
    target = list;
}

} // namespace

DeploymentSettings DeploymentSettings::compiledDefaults()
{
    DeploymentSettings s;
    s.apiHost = QStringLiteral(TALVIK_DEFAULT_API_HOST);
    s.fallbackUrls = QStringLiteral(TALVIK_DEFAULT_FALLBACK_URLS);
    s.webSiteDomain = QStringLiteral(TALVIK_DEFAULT_WEBSITE_DOMAIN);
    s.supportChatUrl = QStringLiteral(TALVIK_DEFAULT_SUPPORT_CHAT_URL);
    s.publicIpUrl = QStringLiteral(TALVIK_DEFAULT_PUBLIC_IP_URL);
    s.connectivityCheckUrls = splitList(QStringLiteral(TALVIK_DEFAULT_CONNECTIVITY_URLS));
    s.flagImageBaseUrl = QStringLiteral(TALVIK_DEFAULT_FLAG_IMAGE_BASE_URL);
    s.extraCaFile = QStringLiteral(TALVIK_DEFAULT_EXTRA_CA_FILE);
    return s;
}

DeploymentSettings DeploymentSettings::load(const QProcessEnvironment &environment)
{
    DeploymentSettings s = compiledDefaults();
    const QString path = environment.value(QLatin1String(overrideVariable));
    // An unset variable and an empty one both mean no override.
    if (path.isEmpty())
        return s;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Checked before the shape, because a failed parse gives a null document, which would
    // otherwise be reported as a wrong top level.
    if (parseError.error != QJsonParseError::NoError)
        fail(path, parseError.errorString());
    if (!document.isObject())
        fail(path, QStringLiteral("the top level must be an object"));

    const QJsonObject o = document.object();
    // Keys other than these eight are ignored.
    takeString(o, "api_host", s.apiHost, path);
    takeString(o, "fallback_urls", s.fallbackUrls, path);
    takeString(o, "website_domain", s.webSiteDomain, path);
    takeString(o, "support_chat_url", s.supportChatUrl, path);
    takeString(o, "public_ip_url", s.publicIpUrl, path);
    takeStringList(o, "connectivity_check_urls", s.connectivityCheckUrls, path);
    takeString(o, "flag_image_base_url", s.flagImageBaseUrl, path);
    takeString(o, "extra_ca_file", s.extraCaFile, path);
    return s;
}

} // namespace talvik
