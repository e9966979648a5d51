#pragma once

#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace talvik::service {

// A request as the API logic sees it, independent of the HTTP library, so the
// logic can be exercised without sockets.
struct ApiRequest {
    std::string method; // upper-case
    std::string path; // decoded, without the query
    std::map<std::string, std::string> headers; // names lower-case
    std::map<std::string, std::string> query; // first value of each name
    std::string body;
    std::string remoteAddr;

    std::string header(const std::string &lowerName) const
    {
        const auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
    const std::string *param(const std::string &name) const
    {
        const auto it = query.find(name);
        return it == query.end() ? nullptr : &it->second;
    }
};

struct ApiResponse {
    int status = 200;
    QJsonDocument body;
    std::vector<std::pair<std::string, std::string>> headers;

    QJsonObject object() const { return body.object(); }
    std::string bodyText() const
    {
        const QByteArray json = body.toJson(QJsonDocument::Compact);
        return std::string(json.constData(), static_cast<size_t>(json.size()));
    }
};

} // namespace talvik::service
