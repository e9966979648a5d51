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

// The whole table for a set of active rule names, as one "nft -f" script that
// replaces the table atomically. With no active rule the script only drops
// the table. `transport` is the endpoint of the running or last started
// tunnel; its packets are let through by the kill switch in addition to the
// tunnel's firewall mark.
QString nftScript(const QSet<QString> &active, const std::optional<Endpoint> &transport);

// The rule names found in the comments of "nft list table inet talvik".
QSet<QString> activeRulesFromListing(const QString &listing);

} // namespace talvik::helper
