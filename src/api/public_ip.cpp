/*
 * Asks an echo service for the caller's public address over a network manager made for this one
 * call, and turns each failure into an empty string.
 */
#include "api/public_ip.h"

#include "api/http_client.h"
#include "api/request_network.h"
#include "platform/clock.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace talvik {

QCoro::Task<QString> getCurrentIp(Clock &clock, QObject &networkOwner, QString serviceUrl)
{
    // Returns before a network manager is created.
    if (serviceUrl.isEmpty())
        co_return QString();
    const RequestNetwork network(networkOwner);
    HttpOptions options;
    options.connectTimeout = std::chrono::seconds(5);
    HttpClient client(network.manager(), clock, QString(), options);
    ApiRequest request;
    request.baseUrl = serviceUrl;
    request.query = {{QStringLiteral("format"), QStringLiteral("json")}};
    try {
        const ApiResponse response = co_await client.send(request);
        // A body that is not JSON gives a null document, whose object is empty, so the lookup ends
        // in "" without an exception.
        const QJsonDocument document = QJsonDocument::fromJson(response.body);
        co_return document.object().value(QLatin1String("ip")).toString();
    } catch (const std::exception &) {
        co_return QString();
    }
}

} // namespace talvik
