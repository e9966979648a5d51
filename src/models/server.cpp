/*
 * Builds a Server from JSON or from given values, writes it back as JSON and makes changed copies.
 * The endpoint is the one optional field, and its absence is kept apart from an empty text
 * throughout. fromJson() fills it from either of two members, toJson() leaves it out when unset,
 * and copyWith() can keep, replace or remove it.
 */
#include "models/server.h"

#include "models/json_read.h"

#include <utility>

namespace talvik {

Server::Server(QString id, QString name, QString city, QString countryCode, std::optional<QString> endpoint)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_city(std::move(city))
    , m_countryCode(std::move(countryCode))
    , m_endpoint(std::move(endpoint))
{
}

Server Server::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, QStringLiteral("server"));
    Server s;
    s.m_id = read.requiredString(QStringLiteral("id"));
    s.m_name = read.requiredString(QStringLiteral("name"));
    s.m_city = read.requiredString(QStringLiteral("city"));
    s.m_countryCode = read.requiredString(QStringLiteral("country_code")).toUpper();
    // ip_address is only a stand-in for a missing endpoint: it is not looked
    // at, not even for its type, when endpoint has a value.
    s.m_endpoint = read.optionalString(QStringLiteral("endpoint"));
    // An empty text counts as a value: with endpoint "" the result is "", and ip_address is not
    // used.
    if (!s.m_endpoint)
        s.m_endpoint = read.optionalString(QStringLiteral("ip_address"));
    read.checkOptionalType(QStringLiteral("wg_pubkey"), JsonReader::Type::String);
    read.checkOptionalType(QStringLiteral("cpu_percent"), JsonReader::Type::Number);
    read.checkOptionalType(QStringLiteral("ram_percent"), JsonReader::Type::Number);
    // A whole number is required here, unlike the percentages above: 12 passes, 12.5 throws.
    read.checkOptionalType(QStringLiteral("connected_peers"), JsonReader::Type::Integer);
    read.checkOptionalType(QStringLiteral("protocols"), JsonReader::Type::Array);
    return s;
}

QJsonObject Server::toJson() const
{
    QJsonObject json {
        {QStringLiteral("id"), m_id},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("city"), m_city},
        {QStringLiteral("country_code"), m_countryCode},
    };
    // Left out rather than written as null; fromJson() reads either as no endpoint.
    if (m_endpoint)
        json.insert(QStringLiteral("endpoint"), *m_endpoint);
    return json;
}

Server Server::copyWith(const Patch &patch) const
{
    Server copy = *this;
    copy.m_id = patch.id.value_or(m_id);
    copy.m_name = patch.name.value_or(m_name);
    copy.m_city = patch.city.value_or(m_city);
    copy.m_countryCode = patch.countryCode.value_or(m_countryCode);
    // An unset patch.endpoint means "keep", so removal needs its own flag. With neither given, the
    // endpoint copied from *this stays.
    if (patch.clearEndpoint)
        copy.m_endpoint.reset();
    else if (patch.endpoint)
        copy.m_endpoint = patch.endpoint;
    return copy;
}

} // namespace talvik
