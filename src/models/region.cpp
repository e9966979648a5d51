/*
 * Builds a Region from JSON, writes it back as JSON and makes changed copies. Each function fills
 * a fresh object or result and leaves its source alone. The output of toJson() satisfies
 * fromJson(), which needs slug, display_name and country_code and has defaults for the rest. A new
 * field has to be added to all three functions to survive them.
 */
#include "models/region.h"

#include "models/json_read.h"

namespace talvik {

Region Region::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, QStringLiteral("region"));
    Region r;
    r.m_slug = read.requiredString(QStringLiteral("slug"));
    r.m_displayName = read.requiredString(QStringLiteral("display_name"));
    // Only this path changes case: "de" is stored as "DE", whereas copyWith() keeps a given "de"
    // as it is, and the two compare unequal.
    r.m_countryCode = read.requiredString(QStringLiteral("country_code")).toUpper();
    // The fresh object's own value serves as the fallback, here and below, so the defaults stay in
    // one place, the member initialisers.
    r.m_nodesTotal = read.optionalInt(QStringLiteral("nodes_total"), r.m_nodesTotal);
    r.m_nodesOnline = read.optionalInt(QStringLiteral("nodes_online"), r.m_nodesOnline);
    r.m_isFavourite = read.optionalBool(QStringLiteral("is_favourite"), r.m_isFavourite);
    r.m_isAvailable = read.optionalBool(QStringLiteral("is_available"), r.m_isAvailable);
    r.m_pingHost = read.optionalString(QStringLiteral("ping_host"), r.m_pingHost);
    r.m_cities = read.optionalString(QStringLiteral("cities"), r.m_cities);
    // A text such as "5" here rejects the region, and with it the whole list being read.
    read.checkOptionalType(QStringLiteral("sort_order"), JsonReader::Type::Number);
    read.checkOptionalType(QStringLiteral("avg_load_percent"), JsonReader::Type::Number);
    return r;
}

QJsonObject Region::toJson() const
{
    return QJsonObject {
        {QStringLiteral("slug"), m_slug},
        {QStringLiteral("display_name"), m_displayName},
        {QStringLiteral("country_code"), m_countryCode},
        {QStringLiteral("nodes_total"), m_nodesTotal},
        {QStringLiteral("nodes_online"), m_nodesOnline},
        {QStringLiteral("is_favourite"), m_isFavourite},
        {QStringLiteral("is_available"), m_isAvailable},
        {QStringLiteral("ping_host"), m_pingHost},
        {QStringLiteral("cities"), m_cities},
    };
}

Region Region::copyWith(const Patch &patch) const
{
    // Starts from an empty record, so a field without a line below would fall back to its default.
    Region copy;
    copy.m_slug = patch.slug.value_or(m_slug);
    copy.m_displayName = patch.displayName.value_or(m_displayName);
    copy.m_countryCode = patch.countryCode.value_or(m_countryCode);
    copy.m_nodesTotal = patch.nodesTotal.value_or(m_nodesTotal);
    copy.m_nodesOnline = patch.nodesOnline.value_or(m_nodesOnline);
    copy.m_isFavourite = patch.isFavourite.value_or(m_isFavourite);
    copy.m_isAvailable = patch.isAvailable.value_or(m_isAvailable);
    copy.m_pingHost = patch.pingHost.value_or(m_pingHost);
    copy.m_cities = patch.cities.value_or(m_cities);
    return copy;
}

} // namespace talvik
