#pragma once

#include "api/http_client.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QUrl>

#include <exception>

namespace talvik {

class ApiEndpoints;
class Clock;
class TunnelPlugin;

enum class NetworkStatus {
    Online, // the backend answers; the failed request was just slow
    Offline, // nothing answers and no tunnel is up
    ApiUnreachable, // the internet answers but no backend address does
    StaleTunnel, // nothing answers while a tunnel claims to be up
};

// Finds out where the network breaks when a backend request failed for a
// network reason, and says it in one sentence. Probes run one after another,
// each on a connection of its own (4 s to connect, 4 s to answer; any status
// is an answer), without the pipeline's token, language or certificate rule.
class NetworkProbe {
public:
    NetworkProbe(ApiEndpoints &endpoints, TunnelPlugin &tunnel, Clock &clock,
                 QStringList connectivityCheckUrls,
                 HttpOptions probeOptions
                 = {.connectTimeout = std::chrono::seconds(4), .receiveTimeout = std::chrono::seconds(4)});

    QCoro::Task<NetworkStatus> check();
    // Any backend address answers on /health.
    QCoro::Task<bool> apiReachable();
    // Any of the public check addresses answers.
    QCoro::Task<bool> hasInternet();
    // The tunnel plug-in says a tunnel is connected or connecting.
    QCoro::Task<bool> tunnelLooksUp();
    QCoro::Task<bool> reachable(QUrl url);

    // The sentence for a status, in the current language.
    static QString describe(NetworkStatus status);
    // For a network error, the diagnosis in one sentence; for any other
    // error the fallback text unchanged.
    QCoro::Task<QString> explain(std::exception_ptr error, QString fallback);
    static bool isNetworkError(const std::exception &error);

    // The base URL's scheme, host and port with the path "/health".
    static QUrl healthUrl(const QString &baseUrl);

private:
    ApiEndpoints &m_endpoints;
    TunnelPlugin &m_tunnel;
    QStringList m_connectivityCheckUrls;
    // One manager for every probe, living as long as the probe object: a
    // manager per probe would start a network thread every time. A request
    // left waiting at shutdown goes with it rather than with its coroutine.
    QNetworkAccessManager m_network;
    // Without the backend's certificate rule: an empty API host matches no
    // certificate.
    HttpClient m_client;
};

} // namespace talvik
