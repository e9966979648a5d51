/*
 * Answers region, node and release queries from copies of the configuration lists made at
 * construction. After that just the online flags and the favourites change, and the JSON builders
 * derive counts and flags from the current state on each call, so there is no cached result to
 * refresh. Nodes belong to a region by matching slug text. Favourites leave and re-enter as JSON
 * through a pair of methods, with slugs checked against the regions on the way in. No lock is
 * taken here, so callers must serialise access.
 */
#include "catalogue.h"

#include <algorithm>

namespace talvik::service {

Catalogue::Catalogue(const ServiceConfig &config)
    : m_regions(config.regions)
    , m_nodes(config.nodes)
    , m_versions(config.versions)
    , m_endpoints(config.endpoints)
{
    // Equal sort orders fall back to the slug: (5, b), (5, a), (1, z) end up as z, a, b. m_nodes
    // stays unsorted because nodesOf promises configuration order.
    std::stable_sort(m_regions.begin(), m_regions.end(), [](const auto &a, const auto &b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.slug < b.slug;
    });
}

// The pointer refers into m_nodes, so a later setOnline shows through it, and it must not outlive
// the catalogue. An unknown id gives null.
const NodeConfig *Catalogue::node(const QString &id) const
{
    for (const NodeConfig &n : m_nodes) {
        if (n.id == id)
            return &n;
    }
    return nullptr;
}

const RegionConfig *Catalogue::region(const QString &slug) const
{
    for (const RegionConfig &r : m_regions) {
        if (r.slug == slug)
            return &r;
    }
    return nullptr;
}

// An unknown slug and a region without nodes both give an empty list.
std::vector<const NodeConfig *> Catalogue::nodesOf(const QString &regionSlug) const
{
    std::vector<const NodeConfig *> out;
    for (const NodeConfig &n : m_nodes) {
        if (n.regionSlug == regionSlug)
            out.push_back(&n);
    }
    return out;
}

// True means that the node exists, even if its flag already had this value.
bool Catalogue::setOnline(const QString &nodeId, bool online)
{
    for (NodeConfig &n : m_nodes) {
        if (n.id == nodeId) {
            n.online = online;
            return true;
        }
    }
    return false;
}

QJsonArray Catalogue::regionsJson(const QString &userId) const
{
    // Looking up with find keeps the method const and adds no map entry for an account without
    // favourites.
    const auto favIt = m_favourites.find(userId);
    QJsonArray out;
    for (const RegionConfig &r : m_regions) {
        const auto nodes = nodesOf(r.slug);
        // With three nodes of which one is offline, the record says 3 total, 2 online and
        // available; a region without nodes says 0, 0 and unavailable.
        const auto online
            = std::count_if(nodes.begin(), nodes.end(), [](const NodeConfig *n) { return n->online; });
        // Configured text wins. Otherwise the distinct node cities are joined in node order, so
        // Riga, Oslo, Riga becomes "Riga, Oslo".
        QString cities = r.cities;
        if (cities.isEmpty()) {
            QStringList names;
            for (const NodeConfig *n : nodes) {
                if (!names.contains(n->city))
                    names.append(n->city);
            }
            cities = names.join(QStringLiteral(", "));
        }
        const bool favourite = favIt != m_favourites.end() && favIt->second.count(r.slug);
        out.append(QJsonObject {{QStringLiteral("slug"), r.slug},
                                {QStringLiteral("display_name"), r.displayName},
                                {QStringLiteral("country_code"), r.countryCode},
                                {QStringLiteral("nodes_total"), static_cast<qint64>(nodes.size())},
                                {QStringLiteral("nodes_online"), static_cast<qint64>(online)},
                                {QStringLiteral("is_favourite"), favourite},
                                {QStringLiteral("is_available"), online > 0},
                                {QStringLiteral("ping_host"), r.pingHost},
                                {QStringLiteral("cities"), cities},
                                {QStringLiteral("sort_order"), r.sortOrder}});
    }
    return out;
}

QJsonArray Catalogue::serversJson(const std::function<int(const QString &)> &peersOf) const
{
    QJsonArray out;
    for (const NodeConfig &n : m_nodes) {
        // Cutting at the last colon keeps the colons inside an IPv6 host: "[::1]:443" gives
        // "[::1]", brackets included. A host given by name stays a name.
        const QString host = n.endpoint.left(n.endpoint.lastIndexOf(QLatin1Char(':')));
        out.append(QJsonObject {{QStringLiteral("id"), n.id},
                                {QStringLiteral("name"), n.name},
                                {QStringLiteral("city"), n.city},
                                {QStringLiteral("country_code"), n.countryCode},
                                {QStringLiteral("endpoint"), n.endpoint},
                                {QStringLiteral("ip_address"), host},
                                {QStringLiteral("region_slug"), n.regionSlug},
                                {QStringLiteral("is_online"), n.online},
                                {QStringLiteral("wg_pubkey"), n.publicKey},
                                {QStringLiteral("connected_peers"), peersOf(n.id)},
                                {QStringLiteral("protocols"),
                                 QJsonArray {QStringLiteral("amneziawg"), QStringLiteral("wireguard")}}});
    }
    return out;
}

// An unknown slug is refused for removal as well as for adding. Repeating a call changes nothing
// and still gives true. Removing the last favourite leaves an empty set, which favouritesJson
// writes as an empty array.
bool Catalogue::setFavourite(const QString &userId, const QString &slug, bool favourite)
{
    if (!region(slug))
        return false;
    if (favourite)
        m_favourites[userId].insert(slug);
    else if (auto it = m_favourites.find(userId); it != m_favourites.end())
        it->second.erase(slug);
    return true;
}

std::optional<QJsonObject> Catalogue::versionJson(const QString &platform) const
{
    const auto it = m_versions.constFind(platform);
    if (it == m_versions.constEnd())
        return std::nullopt;
    QJsonObject o {{QStringLiteral("latest"), it->latest},
                   {QStringLiteral("download_url"), it->downloadUrl},
                   {QStringLiteral("required"), it->required}};
    // Optional keys are left out when unset, so a client never receives them as empty strings.
    if (!it->directUrl.isEmpty())
        o.insert(QStringLiteral("direct_url"), it->directUrl);
    if (!it->sha256.isEmpty())
        o.insert(QStringLiteral("sha256"), it->sha256);
    return o;
}

QJsonObject Catalogue::endpointsJson() const
{
    return QJsonObject {{QStringLiteral("api"), QJsonArray::fromStringList(m_endpoints)}};
}

QJsonObject Catalogue::favouritesJson() const
{
    QJsonObject out;
    for (const auto &[user, slugs] : m_favourites) {
        QJsonArray list;
        for (const QString &slug : slugs)
            list.append(slug);
        out.insert(user, list);
    }
    return out;
}

// Adds to the favourites already held instead of replacing them. A value that is not an array
// reads as an empty one and is skipped.
void Catalogue::restoreFavourites(const QJsonObject &json)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        for (const QJsonValue &slug : it.value().toArray()) {
            // Regions removed from the configuration since are forgotten.
            if (region(slug.toString()))
                m_favourites[it.key()].insert(slug.toString());
        }
    }
}

} // namespace talvik::service
