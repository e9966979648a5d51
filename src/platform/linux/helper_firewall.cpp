#include "platform/linux/helper_firewall.h"

#include "l10n/l10n.h"
#include "platform/linux/helper_tunnel_plugin.h"

#include <QDebug>

namespace talvik {

QCoro::Task<> HelperFirewall::addRule(FirewallRule rule)
{
    try {
        co_await m_helper.firewallAdd(firewallRuleName(rule));
        m_unavailableLogged = false;
    } catch (const TunnelPluginUnavailable &) {
        reportUnavailable();
    } catch (const std::exception &error) {
        qWarning().noquote() << "firewall rule not added:" << error.what();
    }
}

QCoro::Task<> HelperFirewall::deleteRule(FirewallRule rule)
{
    try {
        co_await m_helper.firewallDelete(firewallRuleName(rule));
        m_unavailableLogged = false;
    } catch (const TunnelPluginUnavailable &) {
        reportUnavailable();
    } catch (const std::exception &error) {
        qWarning().noquote() << "firewall rule not deleted:" << error.what();
    }
}

void HelperFirewall::reportUnavailable()
{
    // Every rule fails alike while the helper is away: one line says why.
    if (!m_unavailableLogged)
        qWarning().noquote() << l10n().helperNotRunning();
    m_unavailableLogged = true;
}

} // namespace talvik
