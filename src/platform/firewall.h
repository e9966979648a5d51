#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace talvik {

// The client's own outbound firewall rules. The first four make up the kill
// switch (block everything but the tunnel adapter, loopback and DHCP), the
// last three the DNS leak protection (block port 53 except to four public
// resolvers).
enum class FirewallRule {
    KillSwitch,
    AllowVpn,
    AllowLoopback,
    AllowDhcp,
    BlockDnsUdp,
    BlockDnsTcp,
    BlockDnsAllow,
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

// What is put in force at once: the named rules, and the networks that
// split tunnelling sends outside the tunnel ("all except"), which the kill
// switch lets out. The networks are IPv4 CIDR texts.
struct FirewallRuleSet {
    QList<FirewallRule> rules;
    QStringList excludedNetworks;
};

// A rule set that could not be put in force. The text is for the log; the
// service that asked words the message for the user.
class FirewallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system's firewall, holding the client's rules.
class Firewall {
public:
    virtual ~Firewall() = default;

    // Puts exactly this set in force, replacing the one in force, with no
    // moment in which neither holds; an empty set removes every rule. Throws
    // FirewallError when the set cannot be put in force.
    virtual QCoro::Task<> setRules(FirewallRuleSet set) = 0;
};

} // namespace talvik
