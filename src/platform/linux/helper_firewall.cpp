#include "platform/linux/helper_firewall.h"

#include "platform/linux/helper_tunnel_plugin.h"

#include <QDebug>

namespace talvik {

QCoro::Task<> HelperFirewall::addRule(FirewallRule rule)
{
    try {
        co_await m_helper.firewallAdd(firewallRuleName(rule));
    } catch (const std::exception &error) {
        qWarning().noquote() << "firewall rule not added:" << error.what();
    }
}

QCoro::Task<> HelperFirewall::deleteRule(FirewallRule rule)
{
    try {
        co_await m_helper.firewallDelete(firewallRuleName(rule));
    } catch (const std::exception &error) {
        qWarning().noquote() << "firewall rule not deleted:" << error.what();
    }
}

} // namespace talvik
