/*
 * Turns a failed request into a diagnosis for the user. explain first separates network errors
 * from others, then check probes the backend, the public pages and finally the tunnel plug-in,
 * stopping at the first that answers the question, and describe picks the sentence. The HTTP
 * probes share one client and run in sequence.
 */
#include "services/network_probe.h"

#include "api/api_endpoints.h"
#include "api/request_failure.h"
#include "l10n/l10n.h"
#include "platform/tunnel_plugin.h"

namespace talvik {

// m_client works on m_network, which is declared before it and so is built first and destroyed
// last.
NetworkProbe::NetworkProbe(ApiEndpoints &endpoints, TunnelPlugin &tunnel, Clock &clock,
                           QStringList connectivityCheckUrls, HttpOptions probeOptions)
    : m_endpoints(endpoints)
    , m_tunnel(tunnel)
    , m_connectivityCheckUrls(std::move(connectivityCheckUrls))
    , m_client(m_network, clock, QString(), probeOptions)
{
}

// A base with port 8443, path "/v1" and query "x=1" keeps the port, while the path becomes
// "/health" and the query is dropped.
QUrl NetworkProbe::healthUrl(const QString &baseUrl)
{
    QUrl url(baseUrl);
    url.setPath(QStringLiteral("/health"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QCoro::Task<bool> NetworkProbe::reachable(QUrl url)
{
    // A probe proves that the current route carries traffic only on a
    // connection it opens itself, never on one kept from before a change of
    // the tunnel.
    ApiRequest request;
    request.baseUrl = url.toString();
    request.ownConnection = true;
    try {
        co_await m_client.send(request);
        co_return true;
    } catch (const RequestFailure &failure) {
        // A status such as 404 or 500 still proves that the address was reached; a timeout has no
        // response and counts as unreachable. Exceptions of other types pass to the caller.
        co_return failure.hasResponse();
    }
}

QCoro::Task<bool> NetworkProbe::apiReachable()
{
    m_endpoints.load();
    const QStringList bases = m_endpoints.ordered();
    for (const QString &base : bases) {
        const bool answered = co_await reachable(healthUrl(base));
        if (answered)
            co_return true;
    }
    co_return false;
}

QCoro::Task<bool> NetworkProbe::hasInternet()
{
    // The loop runs over a copy kept in the coroutine, which stays valid across each wait. An
    // empty list gives false.
    const QStringList pages = m_connectivityCheckUrls;
    for (const QString &url : pages) {
        const bool answered = co_await reachable(QUrl(url));
        if (answered)
            co_return true;
    }
    co_return false;
}

QCoro::Task<bool> NetworkProbe::tunnelLooksUp()
{
    try {
        const std::optional<QString> answer = co_await m_tunnel.request(QString::fromLatin1("stage"), {});
        const TunnelStage stage = stageFromAnswer(answer);
        co_return stage == TunnelStage::Connected || stage == TunnelStage::Connecting;
    } catch (const std::exception &) {
        // A plug-in that fails counts as no tunnel, so check ends with Offline instead of
        // throwing.
        co_return false;
    }
}

QCoro::Task<NetworkStatus> NetworkProbe::check()
{
    // The order decides the result: if the backend is silent but a public page answers, the status
    // is ApiUnreachable and the tunnel is not asked. A tunnel is blamed only when nothing answers.
    const bool api = co_await apiReachable();
    if (api)
        co_return NetworkStatus::Online;
    const bool internet = co_await hasInternet();
    if (internet)
        co_return NetworkStatus::ApiUnreachable;
    const bool tunnelUp = co_await tunnelLooksUp();
    if (tunnelUp)
        co_return NetworkStatus::StaleTunnel;
    co_return NetworkStatus::Offline;
}

QString NetworkProbe::describe(NetworkStatus status)
{
    const AppLocalizations &texts = l10n();
    switch (status) {
    case NetworkStatus::Online:
        return texts.text("network_status_online");
    case NetworkStatus::Offline:
        return texts.text("network_status_offline");
    case NetworkStatus::StaleTunnel:
        return texts.text("network_status_stale_tunnel");
    // Leaves the switch for the return below, which also serves a value outside the enumeration.
    case NetworkStatus::ApiUnreachable:
        break;
    }
    return texts.text("network_status_api_unreachable");
}

bool NetworkProbe::isNetworkError(const std::exception &error)
{
    if (const auto *failure = dynamic_cast<const RequestFailure *>(&error)) {
        // Tested before the kind: once a response has arrived, the network did its part.
        if (failure->hasResponse())
            return false;
        switch (failure->kind()) {
        case FailureKind::ConnectionTimeout:
        case FailureKind::ReceiveTimeout:
        case FailureKind::SendTimeout:
        case FailureKind::ConnectionError:
        case FailureKind::Other:
            return true;
        case FailureKind::BadCertificate:
        case FailureKind::BadResponse:
        case FailureKind::Cancelled:
            return false;
        }
    }
    // Errors that are not a RequestFailure carry no kind, so their text is the only evidence.
    return ApiEndpoints::isConnectivityErrorText(QString::fromUtf8(error.what()));
}

QCoro::Task<QString> NetworkProbe::explain(std::exception_ptr error, QString fallback)
{
    // A coroutine cannot co_await inside a catch handler, so the handler only records the verdict
    // and the probing follows after it. The error must not be a null pointer, which cannot be
    // rethrown. Exceptions not derived from std::exception leave this false and give the fallback.
    bool network = false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        network = isNetworkError(e);
    } catch (...) {
    }
    if (!network)
        co_return fallback;
    // The network may have recovered since the failure, in which case the answer is the Online
    // sentence, not the fallback.
    const NetworkStatus status = co_await check();
    co_return describe(status);
}

} // namespace talvik
