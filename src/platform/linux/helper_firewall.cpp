#include "platform/linux/helper_firewall.h"

#include "l10n/l10n.h"
#include "platform/linux/helper_tunnel_plugin.h"

#include <QDebug>

namespace talvik {

QCoro::Task<> HelperFirewall::addRule(FirewallRule rule)
{
    std::exception_ptr failure;
    try {
        co_await m_helper.firewallAdd(firewallRuleName(rule));
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    report("added", failure);
}

QCoro::Task<> HelperFirewall::deleteRule(FirewallRule rule)
{
    std::exception_ptr failure;
    try {
        co_await m_helper.firewallDelete(firewallRuleName(rule));
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    report("deleted", failure);
}

void HelperFirewall::report(const char *what, const std::exception_ptr &failure)
{
    if (!failure) {
        m_unavailableLogged = false;
        return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const TunnelPluginUnavailable &) {
        // Every rule fails alike while the helper is away: one line says why.
        if (!m_unavailableLogged)
            qWarning().noquote() << l10n().helperNotRunning();
        m_unavailableLogged = true;
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("firewall rule not %1:").arg(QLatin1String(what))
                             << error.what();
    }
}

} // namespace talvik
