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
    // The endpoint of the running or last successfully started tunnel: the
    // kill switch lets the tunnel daemon's packets to it through, in
    // addition to those carrying the tunnel's firewall mark.
    std::optional<Endpoint> transport;
    // The user the tunnel daemon runs as (the helper's own).
    uint daemonUid = 0;
    // Directly connected networks: the only unicast destinations of the
    // DHCP exception besides the broadcast address.
    QList<Cidr> connected;
};

// The whole table for a set of active rule names, as one "nft -f" script that
// replaces the table atomically. With no active rule the script only drops
// the table.
QString nftScript(const QSet<QString> &active, const RulesetContext &context);

// The rule names found in the comments of "nft list table inet talvik".
QSet<QString> activeRulesFromListing(const QString &listing);

} // namespace talvik::helper
