#include "platform/windows/netsh_firewall.h"

#include "app/logging/log_categories.h"
#include "platform/process_runner.h"

#include <QRegularExpression>

#include <array>

namespace talvik {

namespace {

const std::array<QLatin1String, 3> kProfiles {QLatin1String("domainprofile"), QLatin1String("privateprofile"),
                                              QLatin1String("publicprofile")};

// Every address but 1.0.0.1, 1.1.1.1, 8.8.4.4 and 8.8.8.8 (the resolvers
// that leak protection allows), and every IPv6 address.
const QLatin1String kAllButAllowedResolvers(
    "0.0.0.0-1.0.0.0,1.0.0.2-1.1.1.0,1.1.1.2-8.8.4.3,8.8.4.5-8.8.8.7,8.8.8.9-255.255.255.255,"
    "::-ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");

} // namespace

NetshFirewall::NetshFirewall(ProcessRunner &runner, QString netsh, QString powershell, QString tunnelTool,
                             FirewallPolicyStore policies)
    : m_runner(runner)
    , m_netsh(std::move(netsh))
    , m_powershell(std::move(powershell))
    , m_tunnelTool(std::move(tunnelTool))
    , m_policies(policies)
{
}

QString NetshFirewall::addArguments(FirewallRule rule)
{
    const QString prefix
        = QStringLiteral("advfirewall firewall add rule name=\"%1\" dir=out ").arg(firewallRuleName(rule));
    switch (rule) {
    case FirewallRule::KillSwitch:
    case FirewallRule::AllowVpn:
        // Not added through netsh: see enableKillSwitch and allowTunnelAdapter.
        return {};
    case FirewallRule::AllowLoopback:
        return prefix + QStringLiteral("action=allow remoteip=127.0.0.0/8 enable=yes");
    case FirewallRule::AllowDhcp:
        return prefix + QStringLiteral("action=allow protocol=UDP localport=68 remoteport=67 enable=yes");
    case FirewallRule::BlockDnsUdp:
        return prefix + QStringLiteral("action=block protocol=UDP remoteport=53 remoteip=%1 enable=yes")
                            .arg(kAllButAllowedResolvers);
    case FirewallRule::BlockDnsTcp:
        return prefix + QStringLiteral("action=block protocol=TCP remoteport=53 remoteip=%1 enable=yes")
                            .arg(kAllButAllowedResolvers);
    case FirewallRule::BlockDnsAllow:
        break;
    }
    return prefix + QStringLiteral("action=allow remoteip=1.1.1.1,8.8.8.8,1.0.0.1,8.8.4.4 enable=yes");
}

QStringList NetshFirewall::addTunnelAdapterArguments()
{
    // netsh's name of a rule is its display name, so netsh deletes it too.
    return {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"),
            QStringLiteral("New-NetFirewallRule -DisplayName '%1' -Direction Outbound -Action Allow "
                           "-InterfaceAlias 'Talvik0' -Enabled True")
                .arg(firewallRuleName(FirewallRule::AllowVpn))};
}

QString NetshFirewall::deleteArguments(const QString &ruleName)
{
    return QStringLiteral("advfirewall firewall delete rule name=\"%1\"").arg(ruleName);
}

QString NetshFirewall::excludedNetworksRuleName()
{
    return QStringLiteral("Talvik-AllowExcluded");
}

QString NetshFirewall::addExcludedNetworksArguments(const QStringList &networks)
{
    return QStringLiteral("advfirewall firewall add rule name=\"%1\" dir=out action=allow remoteip=%2 enable=yes")
        .arg(excludedNetworksRuleName(), networks.join(u','));
}

QString NetshFirewall::tunnelServiceRuleName()
{
    return QStringLiteral("Talvik-AllowTunnelService");
}

QString NetshFirewall::addTunnelServiceArguments(const QString &tunnelTool)
{
    return QStringLiteral("advfirewall firewall add rule name=\"%1\" dir=out action=allow program=\"%2\" enable=yes")
        .arg(tunnelServiceRuleName(), tunnelTool);
}

QString NetshFirewall::firewallPolicy(const QByteArray &output)
{
    // The labels around it are translated; the policy's words are not.
    static const QRegularExpression policy(
        QStringLiteral("\\b(BlockInboundAlways|BlockInbound|AllowInbound),(AllowOutbound|BlockOutbound)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = policy.match(QString::fromLocal8Bit(output));
    return match.hasMatch() ? match.captured(0).toLower() : QString();
}

QCoro::Task<ProcessResult> NetshFirewall::netsh(QString arguments)
{
    ProcessOptions options;
    options.hiddenWindow = true;
    options.nativeArguments = std::move(arguments);
    // The whole command line is the native text; there is no argument list.
    const QStringList noArguments;
    try {
        const ProcessResult result = co_await m_runner.run(m_netsh, noArguments, options);
        co_return result;
    } catch (const std::exception &) {
        // A runner that throws is treated like a program that did not start.
        co_return ProcessResult {};
    }
}

QCoro::Task<> NetshFirewall::netshMust(QString arguments, QString what)
{
    const ProcessResult result = co_await netsh(arguments);
    if (!result.started || result.exitCode != 0)
        throw FirewallError(QStringLiteral("netsh could not %1").arg(what).toStdString());
}

QCoro::Task<> NetshFirewall::allowTunnelAdapter()
{
    ProcessOptions options;
    options.hiddenWindow = true;
    ProcessResult result;
    try {
        result = co_await m_runner.run(m_powershell, addTunnelAdapterArguments(), options);
    } catch (const std::exception &) {
    }
    if (!result.started || result.exitCode != 0)
        throw FirewallError("PowerShell could not add Talvik-AllowVPN");
}

bool NetshFirewall::mayBeInForce(FirewallRule rule) const
{
    return !m_inForce || m_inForce->contains(rule);
}

QCoro::Task<> NetshFirewall::putInForce(FirewallRule rule)
{
    if (m_inForce && m_inForce->contains(rule))
        co_return;
    if (rule == FirewallRule::KillSwitch) {
        co_await enableKillSwitch();
        co_return;
    }
    // netsh adds a second rule under a name already taken, so a copy left by
    // an earlier run goes first.
    const QString deletion = deleteArguments(firewallRuleName(rule));
    co_await netsh(deletion);
    if (rule == FirewallRule::AllowVpn) {
        co_await allowTunnelAdapter();
    } else {
        const QString addition = addArguments(rule);
        co_await netshMust(addition, QStringLiteral("add ") + firewallRuleName(rule));
    }
}

QCoro::Task<> NetshFirewall::takeOutOfForce(FirewallRule rule)
{
    if (!mayBeInForce(rule))
        co_return;
    const QString deletion = deleteArguments(firewallRuleName(rule));
    co_await netsh(deletion);
    if (rule == FirewallRule::KillSwitch)
        co_await disableKillSwitch();
}

QCoro::Task<> NetshFirewall::setExclusions(QStringList networks)
{
    if (m_inForce && m_excluded == networks)
        co_return;
    const QString deletion = deleteArguments(excludedNetworksRuleName());
    co_await netsh(deletion);
    if (!networks.isEmpty()) {
        const QString addition = addExcludedNetworksArguments(networks);
        co_await netshMust(addition, QStringLiteral("add ") + excludedNetworksRuleName());
    }
}

QCoro::Task<> NetshFirewall::setRules(FirewallRuleSet set)
{
    // Allow rules come before the blocks they make way through, and blocks
    // go before their allow rules, so a change never opens a moment in
    // which traffic is blocked by nothing.
    static constexpr std::array kAllows {FirewallRule::AllowVpn, FirewallRule::AllowLoopback,
                                         FirewallRule::AllowDhcp, FirewallRule::BlockDnsAllow};
    static constexpr std::array kBlocks {FirewallRule::BlockDnsUdp, FirewallRule::BlockDnsTcp,
                                         FirewallRule::KillSwitch};
    const QSet<FirewallRule> target(set.rules.begin(), set.rules.end());
    const QStringList excluded
        = target.contains(FirewallRule::KillSwitch) ? set.excludedNetworks : QStringList();
    try {
        for (const FirewallRule rule : kAllows) {
            if (target.contains(rule))
                co_await putInForce(rule);
        }
        if (!excluded.isEmpty())
            co_await setExclusions(excluded);
        for (const FirewallRule rule : kBlocks) {
            if (target.contains(rule))
                co_await putInForce(rule);
        }
        for (auto it = kBlocks.rbegin(); it != kBlocks.rend(); ++it) {
            if (!target.contains(*it))
                co_await takeOutOfForce(*it);
        }
        if (excluded.isEmpty() && (!m_inForce || !m_excluded.isEmpty()))
            co_await setExclusions({});
        for (const FirewallRule rule : kAllows) {
            if (!target.contains(rule))
                co_await takeOutOfForce(rule);
        }
    } catch (...) {
        // What is in force now is not known: the next set checks every rule.
        m_inForce.reset();
        throw;
    }
    m_inForce = target;
    m_excluded = excluded;
}

QCoro::Task<> NetshFirewall::enableKillSwitch()
{
    // The tunnel's own traffic is let through before anything is blocked.
    const QString forgetTunnel = deleteArguments(tunnelServiceRuleName());
    co_await netsh(forgetTunnel);
    const QString allowTunnel = addTunnelServiceArguments(m_tunnelTool);
    co_await netshMust(allowTunnel, QStringLiteral("add ") + tunnelServiceRuleName());

    // Policies saved by a run that never restored them are the originals;
    // the current ones may be that run's "block".
    QStringList saved = m_policies.saved();
    if (saved.isEmpty()) {
        for (const QLatin1String profile : kProfiles) {
            const QString show = QStringLiteral("advfirewall show %1 firewallpolicy").arg(profile);
            const ProcessResult shown = co_await netsh(show);
            const QString policy = firewallPolicy(shown.standardOutput);
            if (policy.isEmpty())
                throw FirewallError(QStringLiteral("the %1 policy could not be read").arg(profile).toStdString());
            saved.append(QStringLiteral("%1 firewallpolicy %2").arg(profile, policy));
        }
        if (!m_policies.save(saved))
            throw FirewallError("the policy to restore could not be saved");
    }
    for (const QString &line : std::as_const(saved)) {
        // "<profile> firewallpolicy <inbound>,<outbound>": the inbound half stays.
        const QString profile = line.section(QLatin1Char(' '), 0, 0);
        const QString inbound = line.section(QLatin1Char(' '), 2).section(QLatin1Char(','), 0, 0);
        const QString block
            = QStringLiteral("advfirewall set %1 firewallpolicy %2,blockoutbound").arg(profile, inbound);
        co_await netshMust(block, QStringLiteral("block outbound traffic of ") + profile);
    }
}

QCoro::Task<> NetshFirewall::disableKillSwitch()
{
    // The policies come back before the tunnel service loses its rule. They
    // stay saved until every one of them is back: a failed restore is tried
    // again at the next removal, the next start or by the uninstaller.
    bool restored = true;
    const QStringList saved = m_policies.saved();
    for (const QString &line : saved) {
        const QString restore = QStringLiteral("advfirewall set ") + line;
        const ProcessResult result = co_await netsh(restore);
        restored = restored && result.started && result.exitCode == 0;
    }
    if (!restored)
        throw FirewallError("netsh could not restore the outbound policies");
    if (!saved.isEmpty())
        m_policies.clear();
    const QString forgetTunnel = deleteArguments(tunnelServiceRuleName());
    co_await netsh(forgetTunnel);
}

} // namespace talvik
