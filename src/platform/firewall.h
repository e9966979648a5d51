#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <array>

namespace talvik {

// The client's own outbound firewall rules. The first four make up the kill
// switch (block everything but the tunnel adapter, loopback and DHCP), the
// last three the DNS leak protection (block port 53 except to four public
// resolvers). The order is the order in which they are deleted.
enum class FirewallRule {
    KillSwitch,
    AllowVpn,
    AllowLoopback,
    AllowDhcp,
    BlockDnsUdp,
    BlockDnsTcp,
    BlockDnsAllow,
};

inline constexpr std::array<FirewallRule, 7> kAllFirewallRules {
    FirewallRule::KillSwitch,
    FirewallRule::AllowVpn,
    FirewallRule::AllowLoopback,
    FirewallRule::AllowDhcp,
    FirewallRule::BlockDnsUdp,
    FirewallRule::BlockDnsTcp,
    FirewallRule::BlockDnsAllow,
};

// The rule's fixed name ("Talvik-KillSwitch", …); the client identifies its
// rules only by these names.
inline QString firewallRuleName(FirewallRule rule)
{
    switch (rule) {
    case FirewallRule::KillSwitch:
        return QStringLiteral("Talvik-KillSwitch");
    case FirewallRule::AllowVpn:
        return QStringLiteral("Talvik-AllowVPN");
    case FirewallRule::AllowLoopback:
        return QStringLiteral("Talvik-AllowLoopback");
    case FirewallRule::AllowDhcp:
        return QStringLiteral("Talvik-AllowDHCP");
    case FirewallRule::BlockDnsUdp:
        return QStringLiteral("Talvik-BlockDNS-UDP");
    case FirewallRule::BlockDnsTcp:
        return QStringLiteral("Talvik-BlockDNS-TCP");
    case FirewallRule::BlockDnsAllow:
        break;
    }
    return QStringLiteral("Talvik-BlockDNS-Allow");
}

// Adds and deletes the rules in the system's firewall. Neither operation
// reports a failure: a rule that cannot be added or deleted (missing rights,
// rule absent) is silently skipped, and the operations never throw.
class Firewall {
public:
    virtual ~Firewall() = default;

    virtual QCoro::Task<> addRule(FirewallRule rule) = 0;
    virtual QCoro::Task<> deleteRule(FirewallRule rule) = 0;
};

} // namespace talvik
