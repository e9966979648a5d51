// The credentials request of ApiClient: GET /credentials for a node or a
// region, through the whole pipeline.

#include "api/api_client.h"

namespace talvik {

namespace {

// Shared by both requests, so a node and a region are asked for the same protocol.
const QString kProtocol = QStringLiteral("amneziawg");

// Fixes the method and path for both kinds of request; the callers differ only in the query they
// pass.
ApiRequest credentialsRequest(QList<std::pair<QString, QString>> query)
{
    ApiRequest r;
    r.method = "GET";
    r.path = QStringLiteral("/credentials");
    r.query = std::move(query);
    return r;
}

} // namespace

// Asks for one particular node. A body that is not a JSON object throws ModelError, while a failed
// request throws before anything is parsed.
QCoro::Task<WgCredentials> ApiClient::getCredentials(QString deviceId, QString nodeId)
{
    const ApiRequest r = credentialsRequest({{QStringLiteral("device_id"), deviceId},
                                             {QStringLiteral("node_id"), nodeId},
                                             {QStringLiteral("protocol"), kProtocol}});
    const ApiResponse response = co_await send(r);
    co_return WgCredentials::fromJson(response.object());
}

QCoro::Task<WgCredentials> ApiClient::getCredentialsForRegion(QString deviceId, QString regionSlug,
                                                              std::optional<QString> excludeNodeId)
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("device_id"), deviceId},
                                             {QStringLiteral("region"), regionSlug},
                                             {QStringLiteral("protocol"), kProtocol}};
    // A missing id and an empty one are treated alike, so the server never receives a blank
    // exclude_node_id.
    if (excludeNodeId && !excludeNodeId->isEmpty())
        query.append({QStringLiteral("exclude_node_id"), *excludeNodeId});
    // The query is moved away here; additions to it must come before this line.
    const ApiRequest r = credentialsRequest(std::move(query));
    const ApiResponse response = co_await send(r);
    co_return WgCredentials::fromJson(response.object());
}

} // namespace talvik
