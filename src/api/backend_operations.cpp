// The backend operations of ApiClient: one request each through the pipeline,
// and the local copies kept for starting and connecting offline.

#include "api/api_client.h"

#include "models/json_read.h"
#include "models/model_error.h"
#include "models/record_lists.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include "deployment_defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>

namespace talvik {

namespace {

// Only the method, path and body are filled in. The base URL, headers and flags keep their
// defaults, and a caller that needs a query sets it on the result, as getVersion does. Without a
// body argument the payload is sent empty.
ApiRequest request(QByteArray method, QString path, std::optional<QJsonObject> body = std::nullopt)
{
    ApiRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// Requests are built in a statement of their own before they are awaited:
// GCC 12 mishandles string-literal temporaries inside a co_await expression.

// Ids and slugs are plain tokens; encoding them keeps any other character
// from changing the path.
QString pathSegment(const QString &value)
{
    // Percent-encoding leaves just ASCII, so the Latin-1 conversion loses nothing. "a/b" becomes
    // "a%2Fb" and stays one path segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// For answers whose top level may be an array, which ApiResponse::object() would refuse. An empty
// body is a parse error too and throws ModelError.
QJsonValue jsonBody(const ApiResponse &response)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
    if (error.error != QJsonParseError::NoError)
        throw ModelError(QStringLiteral("answer"), QStringLiteral("body"), QStringLiteral("is not JSON"));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

} // namespace

QString ApiClient::platformName()
{
    // QStringLiteral works at compile time, so the macro has to expand to a string literal.
    return QStringLiteral(TALVIK_PLATFORM_NAME);
}

// Gives the seconds to wait before asking for another code, with 60 as the fallback value. A
// successful answer must still hold a JSON object, or object() throws. Parameters here are taken
// by value because the coroutine outlives the caller's expression.
QCoro::Task<int> ApiClient::requestEmailCode(QString email)
{
    const ApiRequest r
        = request("POST", QLatin1String("/auth/email/request"), QJsonObject {{"email", email}});
    const ApiResponse response = co_await send(r);
    const JsonReader answer(response.object(), QLatin1String("code request answer"));
    co_return answer.optionalInt(QLatin1String("cooldown_seconds"), 60);
}

// Hands the whole answer object to the caller; nothing from it is stored here.
QCoro::Task<QJsonObject> ApiClient::verifyEmailCode(QString email, QString code, QJsonObject device)
{
    const ApiRequest r = request("POST", QLatin1String("/auth/email/verify"),
                                 QJsonObject {{"email", email}, {"code", code}, {"device", device}});
    const ApiResponse response = co_await send(r);
    co_return response.object();
}

QCoro::Task<QJsonObject> ApiClient::addDevice(QString name, QString publicKey)
{
    const ApiRequest r
        = request("POST", QLatin1String("/devices"),
                  QJsonObject {{"name", name}, {"platform", platformName()}, {"wg_pubkey", publicKey}});
    const ApiResponse response = co_await send(r);
    co_return response.object();
}

QCoro::Task<> ApiClient::deleteDevice(QString deviceId)
{
    const ApiRequest r = request("DELETE", QLatin1String("/devices/") + pathSegment(deviceId));
    // The answer's body is never parsed, so an empty one is fine. Failures still reach the caller.
    co_await send(r);
}

QCoro::Task<> ApiClient::logout()
{
    QPointer<ApiClient> self(this);
    try {
        // The request goes out before the tokens are cleared, because the pipeline needs them to
        // sign the call.
        const ApiRequest r = request("POST", QLatin1String("/auth/logout"));
        co_await send(r);
    } catch (const std::exception &) {
        // Signing out never depends on the server.
    }
    // The client may have been destroyed during the wait; clearTokens() would then run on a dead
    // object.
    if (!self)
        co_return;
    try {
        co_await clearTokens();
    } catch (const std::exception &) {
        // A failing vault cannot be helped here; the caller signs out anyway.
    }
}

QCoro::Task<User> ApiClient::getMe()
{
    const ApiRequest r = request("GET", QLatin1String("/me"));
    const ApiResponse response = co_await send(r);
    co_return User::fromJson(response.object());
}

QCoro::Task<> ApiClient::cacheUser(User user)
{
    co_await m_secureStore.write(kCachedUserKey, cachedUserJson(user));
}

// A store that throws and an entry that is missing look the same to the caller: both give no user.
QCoro::Task<std::optional<User>> ApiClient::readCachedUser()
{
    std::optional<QString> text;
    try {
        text = co_await m_secureStore.read(kCachedUserKey);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    co_return text ? userFromCachedJson(*text) : std::nullopt;
}

QCoro::Task<QList<Region>> ApiClient::getRegions()
{
    // Tracks whether the client survives the wait. If it does not, only the cache write is
    // skipped: the response is a local of this coroutine and can still be parsed and returned.
    QPointer<ApiClient> self(this);
    const ApiRequest r = request("GET", QLatin1String("/regions"));
    const ApiResponse response = co_await send(r);
    // The answer is kept before its shape is examined.
    if (self)
        m_preferences.setString(kRegionsCacheKey, QString::fromUtf8(response.body));
    co_return regionsFromJson(jsonBody(response));
}

QCoro::Task<QList<Server>> ApiClient::getServers()
{
    QPointer<ApiClient> self(this);
    const ApiRequest r = request("GET", QLatin1String("/servers"));
    const ApiResponse response = co_await send(r);
    // As in getRegions, the raw text is stored rather than the parsed list, and only while the
    // client still exists.
    if (self)
        m_preferences.setString(kServersCacheKey, QString::fromUtf8(response.body));
    co_return serversFromJson(jsonBody(response));
}

// Makes no request and does not suspend: it reads the preferences that getRegions writes to.
std::optional<QList<Region>> ApiClient::getRegionsCached() const
{
    return regionsFromCache(m_preferences);
}

std::optional<QList<Server>> ApiClient::getServersCached() const
{
    return serversFromCache(m_preferences);
}

QCoro::Task<> ApiClient::addRegionFavourite(QString slug)
{
    // The encoded slug can itself contain something like "%2F". A second arg() chained after this
    // one would take that "%2" for a placeholder, so further values must be put in by the same
    // call.
    const ApiRequest r
        = request("POST", QString(QLatin1String("/regions/%1/favourite")).arg(pathSegment(slug)));
    co_await send(r);
}

QCoro::Task<> ApiClient::removeRegionFavourite(QString slug)
{
    const ApiRequest r
        = request("DELETE", QString(QLatin1String("/regions/%1/favourite")).arg(pathSegment(slug)));
    co_await send(r);
}

QCoro::Task<VersionInfo> ApiClient::getVersion()
{
    ApiRequest r = request("GET", QLatin1String("/version"));
    // Set unencoded, since HttpClient::requestUrl does the encoding.
    r.query = {{QLatin1String("platform"), platformName()}};
    const ApiResponse response = co_await send(r);
    co_return VersionInfo::fromJson(response.object());
}

} // namespace talvik
