/*
 * Sends the application's API requests and hides from callers both an expired access token and an
 * unreachable endpoint. A request enters through send(), which fixes its base URL; sendOnce() then
 * adds the headers, sends it and decides whether a failure calls for other endpoints or for a
 * token refresh. Callers that need a refresh at the same moment share one RefreshFlight, so the
 * refresh token is used once for them together. The endpoint that answers after a fail-over is
 * kept in both the registry and m_baseUrl, where later requests pick it up. A coroutine can resume
 * after the client is gone, which is what the QPointer checks after waits are for.
 */
#include "api/api_client.h"

#include "api/api_endpoints.h"
#include "api/request_failure.h"
#include "api/tls_trust.h"
#include "l10n/l10n.h"
#include "models/record_lists.h"
#include "platform/clock.h"
#include "platform/secure_store.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QHostAddress>
#include <QJsonArray>
#include <QPointer>
#include <QSslConfiguration>

namespace talvik {

namespace {

// One wait before each repeat on the endpoint that failed; the alternatives are then tried without
// a wait. With two alternatives a request makes at most 1 + 2 + 2 = 5 attempts.
const std::chrono::milliseconds failoverWaits[] = {std::chrono::seconds(1), std::chrono::seconds(2)};

// Requests whose 401 is the answer itself, not a stale access token.
bool refreshesOnUnauthorized(const QString &path)
{
    // The first three paths must match exactly, the last is a prefix. "/endpoints" therefore leads
    // to a refresh on 401, while anything below "/auth/email/" hands its 401 straight to the
    // caller.
    return path != QLatin1String("/auth/refresh") && path != QLatin1String("/auth/login")
           && path != QLatin1String("/auth/register") && !path.startsWith(QLatin1String("/auth/email/"));
}

} // namespace

// One token refresh that any number of callers wait for.
class ApiClient::RefreshFlight : public QObject {
    Q_OBJECT
public:
    // Written before finished() is emitted. A caller that arrives after the signal must read this
    // instead of waiting, because the signal does not come twice.
    bool done = false;
    // False without an error means there was no usable refresh token or the server refused it,
    // which ends the session.
    bool refreshed = false;
    // Set when the refresh could not be decided; every waiting caller gets the same exception and
    // the tokens stay.
    std::exception_ptr error;

signals:
    void finished();
};

RefreshUnreachable::RefreshUnreachable()
    : std::runtime_error(l10n().text("api_refresh_unreachable").toStdString())
{
}

// m_http works on m_network, so m_network has to stay declared before it. The base URL is the
// registry's default until start() has loaded the stored one.
ApiClient::ApiClient(SecureStore &secureStore, PreferencesStore &preferences, ApiEndpoints &endpoints,
                     Clock &clock, HttpOptions options, QObject *parent)
    : QObject(parent)
    , m_secureStore(secureStore)
    , m_preferences(preferences)
    , m_endpoints(endpoints)
    , m_clock(clock)
    , m_http(m_network, clock, endpoints.apiHost(), options)
    , m_baseUrl(endpoints.active())
{
}

ApiClient::~ApiClient()
{
    // A QPointer is cleared only in QObject's destructor, after the members here have been
    // destroyed. A request that ends while m_network goes down still sees a non-null self, and
    // this flag is what stops it.
    m_closing = true;
}

void ApiClient::start()
{
    // The registry comes first: the warm-up reads m_baseUrl as soon as it is called, and without
    // the load it would connect to the default endpoint instead of the remembered one.
    m_endpoints.load();
    m_baseUrl = m_endpoints.active();
    QCoro::connect(warmUpConnection(), this, [] {});
    m_endpointRefreshDue = true;
}

QCoro::Task<> ApiClient::warmUpConnection()
{
    // Copied before the wait below, so the connection goes to the endpoint that was active at the
    // start.
    const QUrl url(m_baseUrl);
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty())
        co_return;
    // An address endpoint's certificate is accepted by each request's own
    // check, which a connection opened ahead of any request does not have.
    if (!QHostAddress(url.host()).isNull())
        co_return;
    // The connection trusts what requests trust: it waits for TLS's start.
    QPointer<ApiClient> self(this);
    co_await tlsReady();
    if (!self || m_closing)
        co_return;
    // Requests offer HTTP/2: a connection opened without offering it would
    // be of another kind than the one they look for.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setAllowedNextProtocols(
        {QSslConfiguration::ALPNProtocolHTTP2, QSslConfiguration::NextProtocolHttp1_1});
    m_network.connectToHostEncrypted(url.host(), quint16(url.port(443)), configuration);
}

void ApiClient::refreshEndpointsIfDue()
{
    if (!m_endpointRefreshDue || m_closing)
        return;
    // Cleared before the request goes out: refreshEndpoints() uses send(), which comes back here
    // when it ends and would otherwise ask for the list again without end.
    m_endpointRefreshDue = false;
    QCoro::connect(refreshEndpoints(), this, [] {});
}

// Anything but a RequestFailure is judged by its text alone. For a RequestFailure, any response,
// even a 503, proves that the endpoint was reached, so the kind matters only when there is none.
bool ApiClient::isConnectivityFailure(const std::exception &error, const QByteArray &method)
{
    const auto *failure = dynamic_cast<const RequestFailure *>(&error);
    if (!failure)
        return ApiEndpoints::isConnectivityErrorText(QString::fromUtf8(error.what()));
    if (failure->hasResponse())
        return false;
    switch (failure->kind()) {
    case FailureKind::ConnectionTimeout:
    case FailureKind::SendTimeout:
    case FailureKind::ConnectionError:
        return true;
    case FailureKind::ReceiveTimeout:
        return method.toUpper() == "GET";
    case FailureKind::BadCertificate:
    case FailureKind::BadResponse:
    case FailureKind::Cancelled:
        return false;
    case FailureKind::Other:
        break;
    }
    // An unclassified failure counts when a lower layer reported an error or when one of its two
    // texts holds a known marker.
    return failure->underlying() != UnderlyingError::None
           || ApiEndpoints::isConnectivityErrorText(failure->detail())
           || ApiEndpoints::isConnectivityErrorText(QString::fromUtf8(failure->what()));
}

void ApiClient::applyHostHeader(ApiRequest &request) const
{
    const QString base = request.baseUrl.isEmpty() ? m_endpoints.defaultBaseUrl() : request.baseUrl;
    // The certificate and the virtual host belong to the API's name, not to the address. The
    // header is removed in the other case because a fail-over copies the request with its headers:
    // one that failed on an address must not carry that Host to a named endpoint.
    if (ApiEndpoints::isIpUrl(base))
        request.headers.insert("Host", m_endpoints.apiHost().toUtf8());
    else
        request.headers.remove("Host");
}

// Changes the caller's request in place. sendOnce() relies on this when it later compares the
// Authorization header that was sent with the stored token.
QCoro::Task<> ApiClient::applyRequestHook(ApiRequest &request)
{
    QPointer<ApiClient> self(this);
    const std::optional<QString> token = co_await m_secureStore.read(kAccessTokenKey);
    if (!self)
        co_return;
    if (token)
        request.headers.insert("Authorization", "Bearer " + token->toUtf8());
    request.headers.insert("X-App-Language", currentLanguageCode().toLatin1());
    applyHostHeader(request);
}

QCoro::Task<ApiResponse> ApiClient::send(ApiRequest request)
{
    QPointer<ApiClient> self(this);
    // Settled here so that a fail-over knows which endpoint failed, even if another request
    // changes m_baseUrl in the meantime.
    if (request.baseUrl.isEmpty())
        request.baseUrl = m_baseUrl;
    std::optional<ApiResponse> response;
    // The outcome is held back so that the endpoint refresh starts after a failed request as well
    // as after a successful one.
    std::exception_ptr failure;
    try {
        response = co_await sendOnce(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        refreshEndpointsIfDue();
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*response);
}

QCoro::Task<ApiResponse> ApiClient::sendOnce(ApiRequest request)
{
    QPointer<ApiClient> self(this);
    co_await applyRequestHook(request);
    // The client went away during the token read. Nothing has been sent, so the request counts as
    // cancelled.
    if (!self)
        throw RequestFailure(FailureKind::Cancelled, request.method, request.path);

    // Kept outside the handler because co_await is not allowed inside a catch block, and the
    // recovery below has to wait.
    std::optional<RequestFailure> failure;
    try {
        co_return co_await m_http.send(request);
    } catch (const RequestFailure &f) {
        failure = f;
    }
    if (!self)
        throw *failure;

    // The error hook.
    if (!request.noFailover && isConnectivityFailure(*failure, request.method)) {
        // Nothing means that no endpoint could be reached, and the caller gets the first failure.
        // Any other failure of a later attempt is thrown through here and takes its place.
        std::optional<ApiResponse> response = co_await retryWithFailover(request);
        if (response)
            co_return std::move(*response);
        throw *failure;
    }

    if (failure->status() == 401 && refreshesOnUnauthorized(request.path) && !request.repeatAfterRefresh) {
        // A refresh that ended while this request was on its way has already
        // replaced the token it was refused with: repeat with the new one
        // instead of refreshing (and rotating the tokens) once more.
        const std::optional<QString> current = co_await m_secureStore.read(kAccessTokenKey);
        if (!self)
            throw *failure;
        const QByteArray sent = request.headers.value("Authorization");
        // If the request went out with "Bearer A" and the store now holds B, another caller has
        // refreshed and the repeat can go at once. If the store still holds A, or nothing, a
        // refresh is needed.
        const bool alreadyRefreshed = current && !current->isEmpty() && "Bearer " + current->toUtf8() != sent;
        bool refreshed = alreadyRefreshed;
        if (!alreadyRefreshed) {
            bool refreshFailed = false;
            try {
                refreshed = co_await runRefresh();
            } catch (...) {
                // Refresh impossible for now: the tokens stay, the caller gets
                // its 401 marked as such, so it does not take it for a refusal.
                refreshFailed = true;
            }
            // Covers a client that was destroyed during the refresh too: its members may no longer
            // be used, so neither the repeat nor the clean-up can follow.
            if (refreshFailed || !self)
                throw failure->withRefreshUnavailable();
        }
        // Reached only when the refresh token is missing or was refused. The tokens go before the
        // callback runs, so the sign-in state does not find the old ones.
        if (!refreshed) {
            try {
                co_await clearTokens();
            } catch (...) {
                // The session is over whether or not the vault let go of it.
            }
            if (self && onSessionExpired)
                onSessionExpired();
            throw *failure;
        }
        // The repeat goes through both hooks again, which put the new token
        // on it. It is repeated once: a second 401 reaches the caller.
        ApiRequest repeat = request;
        repeat.repeatAfterRefresh = true;
        try {
            co_return co_await sendOnce(std::move(repeat));
        } catch (const RequestFailure &) {
            throw *failure;
        }
    }
    throw *failure;
}

// One try on a given endpoint. Nothing is returned when it cannot be reached, so the caller moves
// on; a failure of another kind is thrown and ends the fail-over. noFailover keeps sendOnce() from
// starting a nested fail-over, but a 401 here still leads to a token refresh.
QCoro::Task<std::optional<ApiResponse>> ApiClient::attemptOn(ApiRequest request, QString baseUrl)
{
    request.baseUrl = std::move(baseUrl);
    request.noFailover = true;
    try {
        co_return co_await sendOnce(request);
    } catch (const RequestFailure &failure) {
        if (!isConnectivityFailure(failure, request.method))
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<ApiResponse>> ApiClient::retryWithFailover(ApiRequest request)
{
    QPointer<ApiClient> self(this);
    const QString failedBase = request.baseUrl;
    m_endpoints.load();

    for (const std::chrono::milliseconds wait : failoverWaits) {
        co_await m_clock.sleep(wait);
        if (!self)
            co_return std::nullopt;
        // Success on the same endpoint leaves the active one as it is.
        std::optional<ApiResponse> response = co_await attemptOn(request, failedBase);
        if (response)
            co_return response;
        if (!self)
            co_return std::nullopt;
    }
    // Read after the waits, so it includes what other requests changed meanwhile. If one has
    // already moved from A to B, B is active and is tried first here.
    const QStringList alternatives = m_endpoints.alternativesTo(failedBase);
    for (const QString &alternative : alternatives) {
        std::optional<ApiResponse> response = co_await attemptOn(request, alternative);
        if (!self)
            co_return response;
        if (response) {
            // The registry remembers the endpoint for later runs, m_baseUrl directs the next
            // requests of this one.
            m_endpoints.markWorking(alternative);
            m_baseUrl = alternative;
            co_return response;
        }
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ApiClient::runRefresh()
{
    std::shared_ptr<RefreshFlight> flight = m_refreshInFlight;
    if (!flight) {
        flight = std::make_shared<RefreshFlight>();
        // Published before the refresh starts. driveRefresh() may finish without ever suspending
        // and then clears this member; set afterwards, it would keep a finished flight for later
        // callers.
        m_refreshInFlight = flight;
        QCoro::connect(driveRefresh(flight), this, [] {});
    }
    if (!flight->done)
        co_await qCoro(flight.get(), &RefreshFlight::finished);
    if (flight->error)
        std::rethrow_exception(flight->error);
    co_return flight->refreshed;
}

QCoro::Task<> ApiClient::driveRefresh(std::shared_ptr<RefreshFlight> flight)
{
    QPointer<ApiClient> self(this);
    try {
        flight->refreshed = co_await refreshToken();
    } catch (...) {
        flight->error = std::current_exception();
    }
    flight->done = true;
    // Cleared before the signal: a caller it resumes may need a new refresh and must not join this
    // finished one. The signal is sent even when the client is gone, so that no caller waits
    // forever.
    if (self && m_refreshInFlight == flight)
        m_refreshInFlight.reset();
    emit flight->finished();
}

// Gives true when new tokens are stored and false when the session is over; everything undecided
// is thrown. It uses m_http directly, because send() would attach the refused access token and
// answer a 401 with another refresh.
QCoro::Task<bool> ApiClient::refreshToken()
{
    QPointer<ApiClient> self(this);
    const std::optional<QString> refresh = co_await m_secureStore.read(kRefreshTokenKey);
    if (!refresh || refresh->isEmpty())
        co_return false;
    if (!self)
        throw RefreshUnreachable();

    m_endpoints.load();
    std::optional<ApiResponse> answer;
    std::optional<RequestFailure> lastConnectivityFailure;
    // A copy, since the registry can change during the waits in the loop.
    const QStringList urls = m_endpoints.ordered();
    for (const QString &url : urls) {
        ApiRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/auth/refresh");
        request.baseUrl = url;
        request.headers.insert("X-Refresh-Token", refresh->toUtf8());
        if (ApiEndpoints::isIpUrl(url))
            request.headers.insert("Host", m_endpoints.apiHost().toUtf8());
        try {
            answer = co_await m_http.send(request);
        } catch (const RequestFailure &failure) {
            if (!self)
                throw RefreshUnreachable();
            // This is a POST, so a receive time-out is not a connectivity failure and ends the
            // loop instead of sending the token to the next endpoint.
            if (isConnectivityFailure(failure, request.method)) {
                lastConnectivityFailure = failure;
                continue;
            }
            // The server refused the refresh token (any status below 500);
            // it failed (500 and above); or no answer at all.
            if (failure.hasResponse() && *failure.status() < 500)
                co_return false;
            throw RefreshUnreachable();
        }
        if (!self)
            throw RefreshUnreachable();
        if (url != m_endpoints.active()) {
            m_endpoints.markWorking(url);
            m_baseUrl = url;
        }
        break;
    }
    if (!answer) {
        if (lastConnectivityFailure)
            throw *lastConnectivityFailure;
        throw RefreshUnreachable();
    }

    QJsonObject body;
    try {
        body = answer->object();
    } catch (const std::exception &) {
        throw RefreshUnreachable();
    }
    const QJsonValue access = body.value(QLatin1String("access_token"));
    // Checked before anything is written, so an answer of the wrong shape leaves both stored
    // tokens untouched.
    if (!access.isString())
        throw RefreshUnreachable();
    co_await m_secureStore.write(kAccessTokenKey, access.toString());
    const QJsonValue newRefresh = body.value(QLatin1String("refresh_token"));
    // An answer without a new refresh token keeps the stored one in use.
    if (newRefresh.isString())
        co_await m_secureStore.write(kRefreshTokenKey, newRefresh.toString());
    co_return true;
}

// Without a refresh token the stored one is left in place, not removed.
QCoro::Task<> ApiClient::saveTokens(QString accessToken, std::optional<QString> refreshToken)
{
    co_await m_secureStore.write(kAccessTokenKey, accessToken);
    if (refreshToken)
        co_await m_secureStore.write(kRefreshTokenKey, *refreshToken);
}

// The cached user goes with the tokens, so it does not outlast the session.
QCoro::Task<> ApiClient::clearTokens()
{
    co_await m_secureStore.remove(kAccessTokenKey);
    co_await m_secureStore.remove(kRefreshTokenKey);
    co_await m_secureStore.remove(kCachedUserKey);
}

QCoro::Task<std::optional<QString>> ApiClient::accessToken()
{
    co_return co_await m_secureStore.read(kAccessTokenKey);
}

QCoro::Task<> ApiClient::refreshEndpoints()
{
    QPointer<ApiClient> self(this);
    try {
        ApiRequest request;
        request.path = QStringLiteral("/endpoints");
        const ApiResponse response = co_await send(request);
        if (!self)
            co_return;
        const QJsonValue api = response.object().value(QLatin1String("api"));
        if (!api.isArray())
            co_return;
        QStringList urls;
        // Entries that are not strings become text too, and the registry drops what is no valid
        // URL: the number 5 turns into "5", which has no https scheme.
        for (const QJsonValue &entry : api.toArray())
            urls.append(entry.isString() ? entry.toString() : entry.toVariant().toString());
        m_endpoints.updateFromServer(urls);
    } catch (const std::exception &) {
        // The registry keeps what it had.
    }
}

} // namespace talvik

#include "api_client.moc"
