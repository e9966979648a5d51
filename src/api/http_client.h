#pragma once

#include "platform/clock.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace talvik {

// One request to the backend, as the pipeline sees it. The flags travel with
// the request inside the client and are never sent.
struct ApiRequest {
    QByteArray method = "GET";
    QString path; // "/regions", appended to the base URL
    QList<std::pair<QString, QString>> query; // URL-encoded when sent
    std::optional<QJsonObject> body; // sent as JSON
    QMap<QByteArray, QByteArray> headers;
    QString baseUrl; // the endpoint; set when the request is made

    bool noFailover = false; // a connectivity failure of this request is not failed over
    // The connection is closed after the answer, never kept for reuse: a
    // manager whose requests all say so opens a new connection for each.
    bool ownConnection = false;
    bool repeatAfterRefresh = false; // already repeated once with a refreshed token
};

// An answer with a status in 200–299.
struct ApiResponse {
    int status = 0;
    QByteArray body;

    // The body as a JSON object; throws ModelError when it is not one.
    QJsonObject object() const;
};

struct HttpOptions {
    milliseconds connectTimeout {10'000};
    milliseconds receiveTimeout {15'000}; // silence after the request was sent
    qint64 maxBodyBytes = 16 * 1024 * 1024; // larger answers are refused, not buffered
};

// Sends single requests over HTTPS with the base options of the backend
// client: JSON content type, connect and receive time-outs on the injected
// clock, the certificate rule for IP endpoints, and failures sorted into their
// kinds. No hooks: the pipeline (ApiClient) adds tokens, language and fail-over.
class HttpClient {
public:
    HttpClient(QNetworkAccessManager &network, Clock &clock, QString apiHost, HttpOptions options = {});

    // Throws RequestFailure.
    QCoro::Task<ApiResponse> send(ApiRequest request);

    // The base URL followed by the path, a doubled slash where they meet
    // collapsed, with the query appended.
    static QUrl requestUrl(const QString &baseUrl, const QString &path,
                           const QList<std::pair<QString, QString>> &query);

private:
    QNetworkAccessManager &m_network;
    Clock &m_clock;
    QString m_apiHost;
    HttpOptions m_options;
};

} // namespace talvik
