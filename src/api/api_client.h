#pragma once

#include "api/http_client.h"
#include "models/region.h"
#include "models/server.h"
#include "models/user.h"
#include "models/version_info.h"
#include "models/wg_credentials.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>

#include <functional>
#include <memory>

namespace talvik {

class ApiEndpoints;
class Clock;
class PreferencesStore;
class SecureStore;

// Secure-store keys of the session (the cached user is kCachedUserKey).
inline constexpr QLatin1String kAccessTokenKey("access_token");
inline constexpr QLatin1String kRefreshTokenKey("refresh_token");

// No endpoint answered a token refresh, or the server failed. Never shown to
// the user: the caller gets its own request's failure instead.
class RefreshUnreachable : public std::runtime_error {
public:
    RefreshUnreachable();
};

// The one client through which the application talks to its backend. Every
// request gets the bearer token, the language and (for IP endpoints) the API
// host as Host header; a refused access token leads to one shared token
// refresh and a repeat; a connectivity failure is retried on the same
// endpoint and then on the alternatives, and the endpoint that answered
// becomes the active one.
class ApiClient : public QObject {
    Q_OBJECT

public:
    ApiClient(SecureStore &secureStore, PreferencesStore &preferences, ApiEndpoints &endpoints, Clock &clock,
        HttpOptions options = {}, QObject *parent = nullptr);
    ~ApiClient() override;

    // Loads the endpoint registry and opens a connection to the active
    // endpoint, so the first request finds its handshake done. The server's
    // endpoint list is asked for in the background once the first request has
    // ended: it would otherwise take that connection, and the request someone
    // is waiting for would make a second one. Called once, right after
    // construction.
    void start();

    // Sends a request through the whole pipeline. Throws RequestFailure.
    QCoro::Task<ApiResponse> send(ApiRequest request);

    QCoro::Task<> saveTokens(QString accessToken, std::optional<QString> refreshToken);
    QCoro::Task<> clearTokens();
    QCoro::Task<std::optional<QString>> accessToken();

    // Asks the server for its list of API endpoints; every failure is swallowed.
    QCoro::Task<> refreshEndpoints();

    // Backend operations; each is one request through the pipeline and throws
    // RequestFailure, or ModelError for an answer of the wrong shape, unless
    // it says otherwise.

    // Asks for a sign-in code; gives the cool-down the server asks for (60
    // when it names none).
    QCoro::Task<int> requestEmailCode(QString email);
    // The sign-in answer itself (tokens, user, device id).
    QCoro::Task<QJsonObject> verifyEmailCode(QString email, QString code, QJsonObject device);
    QCoro::Task<QJsonObject> addDevice(QString name, QString publicKey);
    QCoro::Task<> deleteDevice(QString deviceId);
    // Ends the session on the server if it can, and forgets the tokens and
    // the cached user in every case. Never fails.
    QCoro::Task<> logout();
    QCoro::Task<User> getMe();
    QCoro::Task<> cacheUser(User user);
    // Never fails: a missing, empty or unreadable copy is nothing.
    QCoro::Task<std::optional<User>> readCachedUser();
    // The live lists; each answer is also kept as the local copy.
    QCoro::Task<QList<Region>> getRegions();
    QCoro::Task<QList<Server>> getServers();
    // The local copies of the last answers; nothing when there is none usable.
    std::optional<QList<Region>> getRegionsCached() const;
    std::optional<QList<Server>> getServersCached() const;
    QCoro::Task<> addRegionFavourite(QString slug);
    QCoro::Task<> removeRegionFavourite(QString slug);
    QCoro::Task<VersionInfo> getVersion();
    // Per-connection credentials for one node, or for a region with a node
    // the backend picks (avoiding `excludeNodeId` when one is given);
    // defined in credentials_request.cpp.
    QCoro::Task<WgCredentials> getCredentials(QString deviceId, QString nodeId);
    QCoro::Task<WgCredentials> getCredentialsForRegion(
        QString deviceId, QString regionSlug, std::optional<QString> excludeNodeId);

    // The platform's name as the backend knows it ("windows", "linux").
    static QString platformName();

    // The base URL that new requests use.
    QString baseUrl() const { return m_baseUrl; }

    // Called after the server refused a token refresh (set by the sign-in state).
    std::function<void()> onSessionExpired;

    // Whether a failure means the endpoint could not be reached, so another
    // attempt or endpoint may help. A receive time-out counts only for GET,
    // which has no side effects.
    static bool isConnectivityFailure(const std::exception &failure, const QByteArray &method);

private:
    class RefreshFlight;

    QCoro::Task<ApiResponse> sendOnce(ApiRequest request);
    QCoro::Task<> warmUpConnection();
    void refreshEndpointsIfDue();
    QCoro::Task<> applyRequestHook(ApiRequest &request);
    void applyHostHeader(ApiRequest &request) const;
    QCoro::Task<std::optional<ApiResponse>> retryWithFailover(ApiRequest request);
    QCoro::Task<std::optional<ApiResponse>> attemptOn(ApiRequest request, QString baseUrl);
    QCoro::Task<bool> runRefresh();
    QCoro::Task<> driveRefresh(std::shared_ptr<RefreshFlight> flight);
    QCoro::Task<bool> refreshToken();

    SecureStore &m_secureStore;
    PreferencesStore &m_preferences;
    ApiEndpoints &m_endpoints;
    Clock &m_clock;
    QNetworkAccessManager m_network;
    HttpClient m_http;
    QString m_baseUrl;
    std::shared_ptr<RefreshFlight> m_refreshInFlight;
    bool m_endpointRefreshDue = false;
    // Set while the client is destroyed: a request ended by its manager's
    // destruction must not start another one.
    bool m_closing = false;
};

} // namespace talvik
