#include "api/public_ip.h"

#include "api/http_client.h"
#include "platform/clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace talvik {

QCoro::Task<QString> getCurrentIp(Clock &clock, QString serviceUrl)
{
    if (serviceUrl.isEmpty())
        co_return QString();
    QNetworkAccessManager network;
    HttpOptions options;
    options.connectTimeout = std::chrono::seconds(5);
    HttpClient client(network, clock, QString(), options);
    ApiRequest request;
    request.baseUrl = serviceUrl;
    request.query = {{QStringLiteral("format"), QStringLiteral("json")}};
    try {
        const ApiResponse response = co_await client.send(request);
        const QJsonDocument document = QJsonDocument::fromJson(response.body);
        co_return document.object().value(QLatin1String("ip")).toString();
    } catch (const std::exception &) {
        co_return QString();
    }
}

} // namespace talvik
