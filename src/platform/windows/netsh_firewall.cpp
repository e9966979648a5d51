#include "platform/windows/netsh_firewall.h"

#include "platform/process_runner.h"

namespace talvik {

QString NetshFirewall::addCommand(FirewallRule rule)
{
    const QString prefix = QStringLiteral("netsh advfirewall firewall add rule name=\"%1\" dir=out ")
                               .arg(firewallRuleName(rule));
    switch (rule) {
    case FirewallRule::KillSwitch:
        return prefix + QStringLiteral("action=block enable=yes");
    case FirewallRule::AllowVpn:
        return prefix + QStringLiteral("action=allow interfacetype=any enable=yes interfacealias=Talvik0");
    case FirewallRule::AllowLoopback:
        return prefix + QStringLiteral("action=allow remoteip=127.0.0.0/8 enable=yes");
    case FirewallRule::AllowDhcp:
        return prefix + QStringLiteral("action=allow protocol=UDP localport=68 remoteport=67 enable=yes");
    case FirewallRule::BlockDnsUdp:
        return prefix + QStringLiteral("action=block protocol=UDP remoteport=53 enable=yes");
    case FirewallRule::BlockDnsTcp:
        return prefix + QStringLiteral("action=block protocol=TCP remoteport=53 enable=yes");
    case FirewallRule::BlockDnsAllow:
        break;
    }
    return prefix + QStringLiteral("action=allow remoteip=1.1.1.1,8.8.8.8,1.0.0.1,8.8.4.4 enable=yes");
}

QString NetshFirewall::deleteCommand(FirewallRule rule)
{
    return QStringLiteral("netsh advfirewall firewall delete rule name=\"%1\"").arg(firewallRuleName(rule));
}

QCoro::Task<> NetshFirewall::addRule(FirewallRule rule)
{
    const QString command = addCommand(rule);
    co_await runHidden(command);
}

QCoro::Task<> NetshFirewall::deleteRule(FirewallRule rule)
{
    const QString command = deleteCommand(rule);
    co_await runHidden(command);
}

QCoro::Task<> NetshFirewall::runHidden(QString command)
{
    const QString program = QStringLiteral("cmd");
    const QStringList arguments{QStringLiteral("/c"), command};
    ProcessOptions options;
    options.hiddenWindow = true;
    try {
        // The result is deliberately ignored: a missing rule or missing rights
        // must not stop the remaining commands.
        co_await m_runner.run(program, arguments, options);
    } catch (const std::exception &) {
    }
}

} // namespace talvik
