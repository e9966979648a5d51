#pragma once

#include "platform/firewall.h"
#include "platform/windows/firewall_policy_store.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace talvik {

class ProcessRunner;
struct ProcessResult;

// The rules in Windows Firewall through netsh, started by its full path with
// the argument text handed over exactly as written (netsh reads its own
// command line; the quoting for argument lists would reach it as `\"`).
// An addition netsh refuses fails the set; a deletion of a rule that is
// absent is not a failure. The rules known to be in force are kept, so a
// new set changes only what differs.
//
// The kill switch. Windows Firewall lets a block rule win over every allow
// rule, so a "block everything" rule would also block the tunnel adapter and
// cut the user off. Instead the kill switch sets every profile's outbound
// default to "block" (the inbound default stays as it was) and the allow rules
// let the tunnel adapter, loopback, DHCP and the tunnel service's own
// transport through; the policies as they were are saved first and restored
// exactly when the kill switch is removed, also at the next start after a
// crash. The rule name Talvik-KillSwitch is still deleted, for clients that
// added it as a rule.
//
// netsh has no way to name an interface in a rule, so Talvik-AllowVPN, which
// lets everything through the adapter Talvik0, is added through PowerShell's
// firewall commands; netsh deletes it by its name like the others. Without
// it the outbound block would cut the tunnel off.
//
// DNS leak protection blocks port 53 to every address but the four allowed
// resolvers, for the same reason: a block rule covering them would beat the
// rule that allows them.
class NetshFirewall final : public Firewall {
public:
    // `tunnelTool` is the executable whose traffic carries the tunnel;
    // `powershell` the full path of powershell.exe.
    NetshFirewall(ProcessRunner &runner, QString netsh, QString powershell, QString tunnelTool,
                  FirewallPolicyStore policies);

    QCoro::Task<> setRules(FirewallRuleSet set) override;

    // The argument text of the netsh command that adds one of the rules
    // after the first two (the kill switch is a policy, Talvik-AllowVPN a
    // PowerShell command), and of the command that deletes a rule.
    static QString addArguments(FirewallRule rule);
    static QString deleteArguments(const QString &ruleName);
    // The rule that lets the tunnel service reach its node while outbound
    // traffic is blocked.
    static QString tunnelServiceRuleName();
    // The rule that lets the networks split tunnelling leaves outside the
    // tunnel through while outbound traffic is blocked.
    static QString excludedNetworksRuleName();
    static QString addExcludedNetworksArguments(const QStringList &networks);
    static QString addTunnelServiceArguments(const QString &tunnelTool);
    // PowerShell's arguments that add Talvik-AllowVPN.
    static QStringList addTunnelAdapterArguments();
    // The policy ("blockinbound,allowoutbound") in the answer of `show
    // <profile> firewallpolicy`, in lower case; empty when there is none.
    static QString firewallPolicy(const QByteArray &output);

private:
    bool mayBeInForce(FirewallRule rule) const;
    QCoro::Task<> putInForce(FirewallRule rule);
    QCoro::Task<> takeOutOfForce(FirewallRule rule);
    QCoro::Task<> setExclusions(QStringList networks);
    QCoro::Task<> enableKillSwitch();
    QCoro::Task<> disableKillSwitch();
    QCoro::Task<ProcessResult> netsh(QString arguments);
    // Runs netsh and throws FirewallError("netsh could not <what>") unless it succeeded.
    QCoro::Task<> netshMust(QString arguments, QString what);
    QCoro::Task<> allowTunnelAdapter();

    ProcessRunner &m_runner;
    QString m_netsh;
    QString m_powershell;
    QString m_tunnelTool;
    FirewallPolicyStore m_policies;
    // The rules and excluded networks in force after the last set; unknown
    // at first and after a failure.
    std::optional<QSet<FirewallRule>> m_inForce;
    QStringList m_excluded;
};

} // namespace talvik
