// Protection flags and firewall rules: the exact netsh command lines for
// which flags, the kill switch's saved and restored firewall policy (also
// after a crash), and that removals are never overtaken by an earlier apply.

#include "services/security_service.h"

#include "fake_folder_security.h"
#include "platform/fake/fake_firewall.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/recording_process_runner.h"
#include "platform/fake/virtual_clock.h"
#include "platform/windows/netsh_firewall.h"

#include "wait_for.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

const QString kNetsh = QStringLiteral("C:\\Windows\\System32\\netsh.exe");
const QString kPowerShell = QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
const QString kTunnelTool = QStringLiteral("C:\\Program Files\\AmneziaWG\\amneziawg.exe");

const QString kBlockTheRest = QStringLiteral("0.0.0.0-1.0.0.0,1.0.0.2-1.1.1.0,1.1.1.2-8.8.4.3,8.8.4.5-8.8.8.7,"
                                             "8.8.8.9-255.255.255.255,::-ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");

const QStringList kOtherDeletions {
    R"(advfirewall firewall delete rule name="Talvik-AllowVPN")",
    R"(advfirewall firewall delete rule name="Talvik-AllowLoopback")",
    R"(advfirewall firewall delete rule name="Talvik-AllowDHCP")",
    R"(advfirewall firewall delete rule name="Talvik-BlockDNS-UDP")",
    R"(advfirewall firewall delete rule name="Talvik-BlockDNS-TCP")",
    R"(advfirewall firewall delete rule name="Talvik-BlockDNS-Allow")",
};
const QString kDeleteKillSwitch = R"(advfirewall firewall delete rule name="Talvik-KillSwitch")";
const QString kDeleteTunnelService = R"(advfirewall firewall delete rule name="Talvik-AllowTunnelService")";
// Nothing saved: the seven names and the tunnel service's rule.
const QStringList kDeletions = QStringList {kDeleteKillSwitch, kDeleteTunnelService} + kOtherDeletions;

// The policies as the computer had them, and the lines that bring them back.
const QStringList kRestore {
    "advfirewall set domainprofile firewallpolicy blockinbound,allowoutbound",
    "advfirewall set privateprofile firewallpolicy allowinbound,allowoutbound",
    "advfirewall set publicprofile firewallpolicy blockinboundalways,blockoutbound",
};

const QStringList kKillSwitchRules {
    R"(advfirewall firewall add rule name="Talvik-AllowTunnelService" dir=out action=allow program="C:\Program Files\AmneziaWG\amneziawg.exe" enable=yes)",
    "advfirewall show domainprofile firewallpolicy",
    "advfirewall show privateprofile firewallpolicy",
    "advfirewall show publicprofile firewallpolicy",
    "advfirewall set domainprofile firewallpolicy blockinbound,blockoutbound",
    "advfirewall set privateprofile firewallpolicy allowinbound,blockoutbound",
    "advfirewall set publicprofile firewallpolicy blockinboundalways,blockoutbound",
    // netsh cannot name an interface in a rule; PowerShell can.
    "New-NetFirewallRule -DisplayName 'Talvik-AllowVPN' -Direction Outbound -Action Allow -InterfaceAlias 'Talvik0' "
    "-Enabled True",
    R"(advfirewall firewall add rule name="Talvik-AllowLoopback" dir=out action=allow remoteip=127.0.0.0/8 enable=yes)",
    R"(advfirewall firewall add rule name="Talvik-AllowDHCP" dir=out action=allow protocol=UDP localport=68 remoteport=67 enable=yes)",
};

const QStringList kLeakProtectionRules {
    R"(advfirewall firewall add rule name="Talvik-BlockDNS-UDP" dir=out action=block protocol=UDP remoteport=53 remoteip=)"
        + kBlockTheRest + " enable=yes",
    R"(advfirewall firewall add rule name="Talvik-BlockDNS-TCP" dir=out action=block protocol=TCP remoteport=53 remoteip=)"
        + kBlockTheRest + " enable=yes",
    R"(advfirewall firewall add rule name="Talvik-BlockDNS-Allow" dir=out action=allow remoteip=1.1.1.1,8.8.8.8,1.0.0.1,8.8.4.4 enable=yes)",
};

// netsh as Windows answers `show <profile> firewallpolicy` (labels in the
// display language, the policy in netsh's own words) and every other command.
ProcessResult netshAnswer(const RecordingProcessRunner::Call &call)
{
    const QString &line = call.options.nativeArguments;
    QByteArray policy;
    if (line.startsWith("advfirewall show domainprofile"))
        policy = "BlockInbound,AllowOutbound";
    else if (line.startsWith("advfirewall show privateprofile"))
        policy = "AllowInbound,AllowOutbound";
    else if (line.startsWith("advfirewall show publicprofile"))
        policy = "BlockInboundAlways,BlockOutbound";
    else
        return {true, 0, "Ok.\r\n", {}};
    return {true, 0, "\r\nParametres du profil:\r\n------\r\nStrategie de pare-feu     " + policy + "\r\nOk.\r\n", {}};
}

// netsh with its full path and the argument text handed over as written,
// PowerShell with its full path and a command, both without a window; the
// texts of the recorded calls (PowerShell's command alone).
QStringList commandLines(const RecordingProcessRunner &runner)
{
    QStringList lines;
    for (const auto &call : runner.calls()) {
        EXPECT_TRUE(call.options.hiddenWindow);
        if (call.program == kPowerShell) {
            EXPECT_TRUE(call.options.nativeArguments.isEmpty());
            EXPECT_EQ(call.arguments.mid(0, 3), QStringList({"-NoProfile", "-NonInteractive", "-Command"}));
            EXPECT_EQ(call.arguments.size(), 4);
            lines.append(call.arguments.value(3));
            continue;
        }
        EXPECT_EQ(call.program, kNetsh);
        EXPECT_TRUE(call.arguments.isEmpty());
        lines.append(call.options.nativeArguments);
    }
    return lines;
}

// The security service over the Windows firewall, with its data folder in a
// temporary directory.
struct WindowsFirewall {
    explicit WindowsFirewall(std::optional<QString> killSwitch = "1", std::optional<QString> leakProtection = {})
    {
        if (killSwitch)
            store.values().insert(QString(kKillSwitchKey), *killSwitch);
        if (leakProtection)
            store.values().insert(QString(kLeakProtectionKey), *leakProtection);
        runner.setResponder(netshAnswer);
    }
    QString policyFile() const { return dataFolder + "/firewall-policy.txt"; }
    void leavePolicyFile(const QByteArray &text) const
    {
        QDir().mkpath(dataFolder);
        QFile file(policyFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir directory;
    QString dataFolder = directory.path() + "/Talvik";
    test::FakeFolderSecurity folders;
    MemorySecureStore store;
    RecordingProcessRunner runner;
    NetshFirewall firewall {runner, kNetsh, kPowerShell, kTunnelTool, FirewallPolicyStore(folders, dataFolder)};
    SecurityService security {store, firewall};
};

} // namespace

TEST(SecurityService, AppliesTheRulesTheFlagsAskFor)
{
    struct Case {
        const char *name;
        std::optional<QString> killSwitch;
        std::optional<QString> leakProtection;
        QStringList added;
    };
    const Case cases[] = {
        {"both missing", std::nullopt, std::nullopt, {}},
        {"both off", "0", "0", {}},
        {"leak protection only", std::nullopt, "1", kLeakProtectionRules},
        {"\"true\" is not \"1\"", "true", "yes", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WindowsFirewall windows(c.killSwitch, c.leakProtection);
        test::waitFor(windows.security.applyOnConnect());
        EXPECT_EQ(commandLines(windows.runner), kDeletions + c.added);

        windows.runner.clear();
        test::waitFor(windows.security.removeAll());
        EXPECT_EQ(commandLines(windows.runner), kDeletions);
    }
}

// The kill switch blocks by the outbound default, so the allow rules work;
// the policies it replaced come back exactly when it is removed.
TEST(SecurityService, KillSwitchSavesBlocksAndRestoresThePolicies)
{
    for (const bool leakProtection : {false, true}) {
        SCOPED_TRACE(leakProtection ? "with leak protection" : "kill switch alone");
        WindowsFirewall windows("1", leakProtection ? "1" : "0");
        test::waitFor(windows.security.applyOnConnect());
        EXPECT_EQ(commandLines(windows.runner),
                  kDeletions + kKillSwitchRules + (leakProtection ? kLeakProtectionRules : QStringList()));
        ASSERT_TRUE(QFile::exists(windows.policyFile()));

        windows.runner.clear();
        test::waitFor(windows.security.removeAll());
        EXPECT_EQ(commandLines(windows.runner),
                  QStringList {kDeleteKillSwitch} + kRestore + QStringList {kDeleteTunnelService} + kOtherDeletions);
        EXPECT_FALSE(QFile::exists(windows.policyFile()));
    }
}

// A crash leaves the outbound block in force and the saved policies behind;
// the next start's removal restores them, and an apply before that keeps
// them as the originals rather than saving the block.
TEST(SecurityService, PoliciesLeftByACrashAreRestoredAtTheNextStart)
{
    const QByteArray left = "domainprofile firewallpolicy blockinbound,allowoutbound\n"
                            "privateprofile firewallpolicy allowinbound,allowoutbound\n"
                            "publicprofile firewallpolicy blockinboundalways,blockoutbound\n";
    {
        WindowsFirewall windows;
        windows.leavePolicyFile(left);
        test::waitFor(windows.security.removeAll());
        EXPECT_EQ(commandLines(windows.runner),
                  QStringList {kDeleteKillSwitch} + kRestore + QStringList {kDeleteTunnelService} + kOtherDeletions);
        EXPECT_FALSE(QFile::exists(windows.policyFile()));
    }
    {
        WindowsFirewall windows;
        windows.leavePolicyFile(left);
        // The crashed run's block is what `show` would answer now.
        windows.runner.setResponder([](const RecordingProcessRunner::Call &) {
            return ProcessResult {true, 0, "Firewall Policy  BlockInbound,BlockOutbound\r\n", {}};
        });
        windows.runner.clear();
        test::waitFor(windows.firewall.addRule(FirewallRule::KillSwitch));
        const QStringList lines = commandLines(windows.runner);
        EXPECT_FALSE(lines.join('\n').contains("advfirewall show"));
        EXPECT_TRUE(lines.contains("advfirewall set publicprofile firewallpolicy blockinboundalways,blockoutbound"));
        QFile file(windows.policyFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), left);
    }
}

// The saved policies are run with administrator rights: only lines of the
// expected form from a folder of the administrators are, and they stay saved
// until netsh has taken them back.
TEST(SecurityService, SavedPoliciesAreTrustedOnlyFromTheProtectedFolder)
{
    {
        WindowsFirewall windows;
        windows.leavePolicyFile("allprofiles state off\n"
                                "domainprofile firewallpolicy blockinbound,allowoutbound & calc\n"
                                "privateprofile firewallpolicy allowinbound,allowoutbound\n");
        test::waitFor(windows.firewall.deleteRule(FirewallRule::KillSwitch));
        EXPECT_EQ(commandLines(windows.runner),
                  QStringList({kDeleteKillSwitch, kRestore.at(1), kDeleteTunnelService}));
    }
    {
        WindowsFirewall windows;
        windows.leavePolicyFile("privateprofile firewallpolicy allowinbound,allowoutbound\n");
        windows.folders.owners.insert(windows.dataFolder, "S-1-5-21-1-2-3-1001");
        test::waitFor(windows.firewall.deleteRule(FirewallRule::KillSwitch));
        EXPECT_EQ(commandLines(windows.runner), QStringList({kDeleteKillSwitch, kDeleteTunnelService}));
        // Nor is the block applied when its undoing could not be kept there.
        windows.runner.clear();
        test::waitFor(windows.firewall.addRule(FirewallRule::KillSwitch));
        EXPECT_FALSE(commandLines(windows.runner).join('\n').contains("blockoutbound"));
    }
    {
        WindowsFirewall windows;
        windows.leavePolicyFile("privateprofile firewallpolicy allowinbound,allowoutbound\n");
        windows.runner.setResponder([](const RecordingProcessRunner::Call &call) {
            return ProcessResult {true, call.options.nativeArguments.startsWith("advfirewall set") ? 1 : 0, {}, {}};
        });
        test::waitFor(windows.firewall.deleteRule(FirewallRule::KillSwitch));
        EXPECT_TRUE(QFile::exists(windows.policyFile()));
    }
}

TEST(SecurityService, CommandFailuresAndStoreFailuresAreSilent)
{
    WindowsFirewall windows;
    // netsh cannot even be started: every rule is still tried, but with the
    // policies unknown the outbound default is left alone.
    windows.runner.setResponder([](const RecordingProcessRunner::Call &) { return ProcessResult {}; });
    test::waitFor(windows.security.applyOnConnect());
    const QStringList tried = kDeletions + kKillSwitchRules.mid(0, 2) + kKillSwitchRules.mid(7);
    EXPECT_EQ(commandLines(windows.runner), tried);
    EXPECT_FALSE(QFile::exists(windows.policyFile()));

    MemorySecureStore &store = windows.store;
    SecurityService &security = windows.security;

    // An unreadable flag counts as off; a failed write is swallowed.
    store.setFailing(true);
    EXPECT_FALSE(test::waitFor(security.killSwitchEnabled()));
    EXPECT_NO_THROW(test::waitFor(security.setLeakProtection(true)));
    store.setFailing(false);

    test::waitFor(security.setKillSwitch(false));
    test::waitFor(security.setLeakProtection(true));
    EXPECT_EQ(store.values().value(QString(kKillSwitchKey)), QStringLiteral("0"));
    EXPECT_EQ(store.values().value(QString(kLeakProtectionKey)), QStringLiteral("1"));
}

// A removal asked for while an apply is still adding rules runs after it, so
// no rule survives; an apply after a removal leaves its rules in force.
TEST(SecurityService, OperationsRunInTheOrderAskedFor)
{
    VirtualClock clock;
    MemorySecureStore store;
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    FakeFirewall firewall;
    firewall.setDelay(&clock, 100ms);
    SecurityService security(store, firewall);

    int finished = 0;
    QCoro::connect(security.applyOnConnect(), &security, [&] { ++finished; });
    clock.advance(950ms); // seven deletions done, adding the kill-switch rules
    ASSERT_FALSE(firewall.active.isEmpty());
    QCoro::connect(security.removeAll(), &security, [&] { ++finished; });
    QCoro::connect(security.applyOnConnect(), &security, [&] { ++finished; });
    QCoro::connect(security.removeAll(), &security, [&] { ++finished; });
    for (int i = 0; i < 100 && finished < 4; ++i)
        clock.advance(100ms);
    ASSERT_EQ(finished, 4);
    EXPECT_TRUE(firewall.active.isEmpty());
    // apply, remove, apply, remove: 11 + 7 + 11 + 7 operations, none interleaved.
    ASSERT_EQ(firewall.operations.size(), 36);
    EXPECT_EQ(firewall.operations.mid(7, 4),
              QStringList({"add Talvik-KillSwitch", "add Talvik-AllowVPN", "add Talvik-AllowLoopback",
                           "add Talvik-AllowDHCP"}));
    EXPECT_EQ(firewall.operations.at(11), QStringLiteral("delete Talvik-KillSwitch"));
    EXPECT_EQ(firewall.operations.at(35), QStringLiteral("delete Talvik-BlockDNS-Allow"));
}
