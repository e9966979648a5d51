#pragma once

#include "config.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace talvik::service {

// Regions and nodes from the configuration, their online flags (which the
// admin endpoint may change at run time), the newest releases, the API
// endpoint list, and each account's favourite regions.
class Catalogue {
public:
    explicit Catalogue(const ServiceConfig &config);

    const NodeConfig *node(const QString &id) const;
    const RegionConfig *region(const QString &slug) const;
    // In configuration order, so that choices among equals are predictable.
    std::vector<const NodeConfig *> nodesOf(const QString &regionSlug) const;
    bool setOnline(const QString &nodeId, bool online);

    // The region records for one account, sorted by sort order then slug.
    QJsonArray regionsJson(const QString &userId) const;
    // `peersOf` gives the number of devices provisioned on a node.
    QJsonArray serversJson(const std::function<int(const QString &)> &peersOf) const;

    bool setFavourite(const QString &userId, const QString &slug, bool favourite);

    std::optional<QJsonObject> versionJson(const QString &platform) const;
    QJsonObject endpointsJson() const;

    QJsonObject favouritesJson() const;
    void restoreFavourites(const QJsonObject &json);

private:
    std::vector<RegionConfig> m_regions;
    std::vector<NodeConfig> m_nodes;
    QMap<QString, VersionConfig> m_versions;
    QStringList m_endpoints;
    std::map<QString, std::set<QString>> m_favourites; // user id -> slugs
};

} // namespace talvik::service
