#include "platform/linux/helper_firewall.h"

#include "platform/linux/helper_tunnel_plugin.h"

namespace talvik {

QCoro::Task<> HelperFirewall::setRules(FirewallRuleSet set)
{
    QStringList names;
    for (const FirewallRule rule : std::as_const(set.rules))
        names.append(firewallRuleName(rule));
    try {
        co_await m_helper.firewallSet(names, set.excludedNetworks);
    } catch (const std::exception &error) {
        // The helper is away or refused the set: the rules in force stay as
        // they were, which the caller has to know.
        throw FirewallError(error.what());
    }
}

} // namespace talvik
