#pragma once

#include "tunnel_config.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvik::helper {

// The seven rule names in their deletion order.
const QStringList &firewallRuleNames();
bool isFirewallRuleName(const QString &name);

inline const QString kNftFamily = QStringLiteral("inet");
inline const QString kNftTable = QStringLiteral("talvik");

// What the rules depend on besides their names.
struct RulesetContext {
    // The endpoint of the running tunnel: the kill switch lets the tunnel
    // daemon's packets to it through, in addition to those carrying the
    // tunnel's firewall mark.
    std::optional<Endpoint> transport;
    // The user the tunnel daemon runs as (the helper's own).
    uint daemonUid = 0;
    // Directly connected local networks: the only unicast destinations of the
    // DHCP exception besides the broadcast address.
    QList<Cidr> connected;
    // The user's split-tunnelling exclusions that routing already sends
    // outside the tunnel: the kill switch lets traffic to them out.
    QList<Cidr> excluded;
    // The user whose rules are in force; under the kill switch it may reach
    // the backend (TCP 443) and its resolvers (port 53) to find another node.
    std::optional<uint> ownerUid;
    QList<IpAddress> backendAddresses;
    QList<IpAddress> backendResolvers;
    // Set while a tunnel whose DNS servers these are runs: port 53 leaves
    // only through the tunnel or to these servers, whatever the client's rules.
    std::optional<QList<IpAddress>> tunnelDns;
};

// The whole table for a set of active rule names, as one "nft -f" script that
// replaces the table atomically. With no active rule and no tunnel DNS the
// script only drops the table.
QString nftScript(const QSet<QString> &active, const RulesetContext &context);

// The rule names found in the comments of "nft list table inet talvik".
QSet<QString> activeRulesFromListing(const QString &listing);

} // namespace talvik::helper
