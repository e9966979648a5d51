/*
 * Reads, writes, copies and compares the announced release. fromJson fills a default object key by
 * key through a JsonReader, and toJson writes a form that fromJson accepts again. isNewerThan
 * reduces both version texts with parts and compares the numbers, so the texts themselves are
 * never compared as strings.
 */
#include "models/version_info.h"

#include "models/json_read.h"

#include <QStringList>

#include <utility>

namespace talvik {

VersionInfo::VersionInfo(QString latest, std::optional<QString> directUrl, bool required,
                         std::optional<QString> sha256)
    : m_latest(std::move(latest))
    , m_directUrl(std::move(directUrl))
    , m_required(required)
    , m_sha256(std::move(sha256))
{
}

VersionInfo VersionInfo::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, QStringLiteral("version"));
    VersionInfo v;
    v.m_latest = read.requiredString(QStringLiteral("latest"));
    // Only the check matters here: the result is dropped, and toJson later writes an empty text in
    // its place.
    read.checkRequiredType(QStringLiteral("download_url"), JsonReader::Type::String);
    v.m_directUrl = read.optionalString(QStringLiteral("direct_url"));
    v.m_required = read.optionalBool(QStringLiteral("required"), v.m_required);
    v.m_sha256 = read.optionalString(QStringLiteral("sha256"));
    return v;
}

QJsonObject VersionInfo::toJson() const
{
    QJsonObject json {
        {QStringLiteral("latest"), m_latest},
        {QStringLiteral("download_url"), QString()},
        {QStringLiteral("required"), m_required},
    };
    // An unset optional leaves its key out, so it is still unset when read back.
    if (m_directUrl)
        json.insert(QStringLiteral("direct_url"), *m_directUrl);
    if (m_sha256)
        json.insert(QStringLiteral("sha256"), *m_sha256);
    return json;
}

VersionInfo VersionInfo::copyWith(const Patch &patch) const
{
    VersionInfo copy = *this;
    copy.m_latest = patch.latest.value_or(m_latest);
    // The clear flag is tested first, because an unset directUrl in the patch already means
    // "keep". The checksum has no such flag, so a patch can replace it but not remove it.
    if (patch.clearDirectUrl)
        copy.m_directUrl.reset();
    else if (patch.directUrl)
        copy.m_directUrl = patch.directUrl;
    copy.m_required = patch.required.value_or(m_required);
    if (patch.sha256)
        copy.m_sha256 = patch.sha256;
    return copy;
}

std::array<qint64, 3> VersionInfo::parts(const QString &version)
{
    QString kept;
    for (const QChar c : version) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept.append(c);
    }
    const QStringList pieces = kept.split(QLatin1Char('.'));
    // Starting from zeros fills in short versions: "v1.4" is kept as "1.4" and gives 1, 4, 0.
    std::array<qint64, 3> numbers {0, 0, 0};
    for (qsizetype i = 0; i < 3 && i < pieces.size(); ++i) {
        bool ok = false;
        const qint64 n = pieces[i].toLongLong(&ok);
        numbers[static_cast<size_t>(i)] = ok ? n : 0;
    }
    return numbers;
}

bool VersionInfo::isNewerThan(const QString &appVersion) const
{
    const std::array<qint64, 3> mine = parts(m_latest);
    const std::array<qint64, 3> theirs = parts(appVersion);
    // The first differing number decides: 1.10.0 is newer than 1.9.9 because 10 > 9. Equal
    // versions fall through to false.
    for (size_t i = 0; i < 3; ++i) {
        if (mine[i] != theirs[i])
            return mine[i] > theirs[i];
    }
    return false;
}

} // namespace talvik
