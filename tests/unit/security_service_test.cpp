// Protection flags and firewall rules: one set per change for which flags,
// failing closed (unreadable flags, a firewall that refuses), the exact netsh
// command lines and their order on Windows (allow rules before blocks, no
// change to what stays), the kill switch's saved and restored firewall policy
// (also after a crash), and that removals are never overtaken by an apply.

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

const QString kDeleteKillSwitch = R"(advfirewall firewall delete rule name="Talvik-KillSwitch")";
const QString kDeleteTunnelService = R"(advfirewall firewall delete rule name="Talvik-AllowTunnelService")";
const QString kDeleteExcluded = R"(advfirewall firewall delete rule name="Talvik-AllowExcluded")";

QString deletion(const char *name)
{
    return QStringLiteral("advfirewall firewall delete rule name=\"%1\"").arg(QLatin1String(name));
}

// The policies as the computer had them, and the lines that bring them back.
const QStringList kRestore {
    "advfirewall set domainprofile firewallpolicy blockinbound,allowoutbound",
    "advfirewall set privateprofile firewallpolicy allowinbound,allowoutbound",
    "advfirewall set publicprofile firewallpolicy blockinboundalways,blockoutbound",
};

const QString kAddVpn = "New-NetFirewallRule -DisplayName 'Talvik-AllowVPN' -Direction Outbound -Action Allow "
                        "-InterfaceAlias 'Talvik0' -Enabled True";
const QString kAddLoopback
    = R"(advfirewall firewall add rule name="Talvik-AllowLoopback" dir=out action=allow remoteip=127.0.0.0/8 enable=yes)";
const QString kAddDhcp
    = R"(advfirewall firewall add rule name="Talvik-AllowDHCP" dir=out action=allow protocol=UDP localport=68 remoteport=67 enable=yes)";
const QString kAddDnsAllow
    = R"(advfirewall firewall add rule name="Talvik-BlockDNS-Allow" dir=out action=allow remoteip=1.1.1.1,8.8.8.8,1.0.0.1,8.8.4.4 enable=yes)";
const QString kAddDnsUdp
    = R"(advfirewall firewall add rule name="Talvik-BlockDNS-UDP" dir=out action=block protocol=UDP remoteport=53 remoteip=)"
    + kBlockTheRest + " enable=yes";
const QString kAddDnsTcp
    = R"(advfirewall firewall add rule name="Talvik-BlockDNS-TCP" dir=out action=block protocol=TCP remoteport=53 remoteip=)"
    + kBlockTheRest + " enable=yes";

// The allow rules of the kill switch, each after the deletion of a copy an
// earlier run may have left (netsh would add a second rule of the name).
const QStringList kKillSwitchAllows {deletion("Talvik-AllowVPN"),      kAddVpn,
                                     deletion("Talvik-AllowLoopback"), kAddLoopback,
                                     deletion("Talvik-AllowDHCP"),     kAddDhcp};
// The kill switch itself: the tunnel service let through, the policies
// read and saved, then the outbound block.
const QStringList kKillSwitchBlock {
    kDeleteTunnelService,
    R"(advfirewall firewall add rule name="Talvik-AllowTunnelService" dir=out action=allow program="C:\Program Files\AmneziaWG\amneziawg.exe" enable=yes)",
    "advfirewall show domainprofile firewallpolicy",
    "advfirewall show privateprofile firewallpolicy",
    "advfirewall show publicprofile firewallpolicy",
    "advfirewall set domainprofile firewallpolicy blockinbound,blockoutbound",
    "advfirewall set privateprofile firewallpolicy allowinbound,blockoutbound",
    "advfirewall set publicprofile firewallpolicy blockinboundalways,blockoutbound",
};
const QStringList kLeakAllow {deletion("Talvik-BlockDNS-Allow"), kAddDnsAllow};
const QStringList kLeakBlocks {deletion("Talvik-BlockDNS-UDP"), kAddDnsUdp, deletion("Talvik-BlockDNS-TCP"),
                               kAddDnsTcp};
// The kill switch lifted: policies restored before the tunnel service loses its rule.
const QStringList kLiftKillSwitch = QStringList {kDeleteKillSwitch} + kRestore + QStringList {kDeleteTunnelService};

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

const QList<FirewallRule> kKillSwitchSet {FirewallRule::KillSwitch, FirewallRule::AllowVpn,
                                         FirewallRule::AllowLoopback, FirewallRule::AllowDhcp};
const QList<FirewallRule> kLeakSet {FirewallRule::BlockDnsUdp, FirewallRule::BlockDnsTcp,
                                    FirewallRule::BlockDnsAllow};

// The security service over a firewall in memory.
struct MemoryFirewall {
    MemoryFirewall(std::optional<QString> killSwitch, std::optional<QString> leakProtection)
    {
        if (killSwitch)
            store.values().insert(QString(kKillSwitchKey), *killSwitch);
        if (leakProtection)
            store.values().insert(QString(kLeakProtectionKey), *leakProtection);
    }
    MemorySecureStore store;
    FakeFirewall firewall;
    SecurityService security {store, firewall};
};

} // namespace

// Each change is one set put in force: nothing is removed first, so there
// is no moment without the rules.
TEST(SecurityService, PutsTheSetTheFlagsAskForInOneStep)
{
    struct Case {
        const char *name;
        std::optional<QString> killSwitch;
        std::optional<QString> leakProtection;
        QString set;
    };
    const Case cases[] = {
        {"both missing", std::nullopt, std::nullopt, "set"},
        {"both off", "0", "0", "set"},
        {"\"true\" is not \"1\"", "true", "yes", "set"},
        {"kill switch only", "1", "0",
         "set Talvik-KillSwitch,Talvik-AllowVPN,Talvik-AllowLoopback,Talvik-AllowDHCP"},
        {"leak protection only", std::nullopt, "1", "set Talvik-BlockDNS-UDP,Talvik-BlockDNS-TCP,Talvik-BlockDNS-Allow"},
        {"both on", "1", "1",
         "set Talvik-KillSwitch,Talvik-AllowVPN,Talvik-AllowLoopback,Talvik-AllowDHCP,Talvik-BlockDNS-UDP,"
         "Talvik-BlockDNS-TCP,Talvik-BlockDNS-Allow"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFirewall memory(c.killSwitch, c.leakProtection);
        test::waitFor(memory.security.applyOnConnect({"192.168.1.0/24"}));
        EXPECT_EQ(memory.firewall.operations, QStringList {c.set});
        // The networks split tunnelling leaves outside are let through the
        // kill switch only.
        EXPECT_EQ(memory.firewall.excludedNetworks,
                  c.killSwitch == "1" ? QStringList {"192.168.1.0/24"} : QStringList());
        test::waitFor(memory.security.removeAll());
        EXPECT_EQ(memory.firewall.operations.last(), QStringLiteral("set"));
        EXPECT_TRUE(memory.firewall.active.isEmpty());
    }
}

// A flag follows the store (another front end may switch it) and is kept:
// a store that locks later changes nothing, and one that cannot be read at
// all asks for its rules rather than none. The settings still show an
// unreadable flag as off.
TEST(SecurityService, FlagsFollowTheStoreAndFailClosed)
{
    {
        MemoryFirewall memory("0", "0");
        test::waitFor(memory.security.applyOnConnect());
        EXPECT_TRUE(memory.firewall.active.isEmpty());
        memory.store.values().insert(QString(kKillSwitchKey), QStringLiteral("1")); // talvik-cli settings
        test::waitFor(memory.security.applyOnConnect());
        EXPECT_EQ(memory.firewall.active.size(), 4);
        // A locked keyring may answer as if the flag were not there.
        memory.store.values().clear();
        test::waitFor(memory.security.applyOnConnect());
        EXPECT_EQ(memory.firewall.active.size(), 4);
    }
    {
        MemoryFirewall memory("0", "1");
        test::waitFor(memory.security.applyOnConnect());
        memory.store.setFailing(true); // the vault locks with the screen
        test::waitFor(memory.security.applyOnConnect());
        EXPECT_EQ(memory.firewall.active, QSet<FirewallRule>(kLeakSet.begin(), kLeakSet.end()));
        EXPECT_FALSE(test::waitFor(memory.security.killSwitchHolds()));
        // A switch while the store is locked is kept in memory.
        test::waitFor(memory.security.setKillSwitch(true));
        EXPECT_TRUE(test::waitFor(memory.security.killSwitchEnabled()));
        memory.store.setFailing(false);
        EXPECT_EQ(memory.store.values().value(QString(kKillSwitchKey)), QStringLiteral("0"));
    }
    {
        MemoryFirewall memory("0", "0");
        memory.store.setFailing(true);
        test::waitFor(memory.security.applyOnConnect());
        EXPECT_EQ(memory.firewall.active.size(), 7);
        EXPECT_TRUE(test::waitFor(memory.security.killSwitchHolds()));
        EXPECT_FALSE(test::waitFor(memory.security.killSwitchEnabled()));
    }
    {
        MemoryFirewall memory(std::nullopt, std::nullopt);
        test::waitFor(memory.security.setKillSwitch(false));
        test::waitFor(memory.security.setLeakProtection(true));
        EXPECT_EQ(memory.store.values().value(QString(kKillSwitchKey)), QStringLiteral("0"));
        EXPECT_EQ(memory.store.values().value(QString(kLeakProtectionKey)), QStringLiteral("1"));
    }
}

// A set the firewall refuses reaches the caller, and the operations asked
// for after it still get their turn.
TEST(SecurityService, AFirewallThatRefusesIsReported)
{
    MemoryFirewall memory("1", "0");
    memory.firewall.failing = true;
    EXPECT_THROW(test::waitFor(memory.security.applyOnConnect()), FirewallError);
    EXPECT_THROW(test::waitFor(memory.security.removeAll()), FirewallError);
    memory.firewall.failing = false;
    test::waitFor(memory.security.applyOnConnect());
    EXPECT_EQ(memory.firewall.active.size(), 4);
}

// Windows: the first set checks every rule (an earlier run may have left
// any), allow rules before blocks; later sets change only what differs, so
// turning leak protection on while connected leaves the kill switch alone.
TEST(SecurityService, WindowsSetsChangeOnlyWhatDiffersAllowsFirst)
{
    WindowsFirewall windows;
    test::waitFor(windows.firewall.setRules({kKillSwitchSet, {}}));
    EXPECT_EQ(commandLines(windows.runner),
              kKillSwitchAllows + kKillSwitchBlock
                  + QStringList({deletion("Talvik-BlockDNS-TCP"), deletion("Talvik-BlockDNS-UDP"), kDeleteExcluded,
                                 deletion("Talvik-BlockDNS-Allow")}));
    ASSERT_TRUE(QFile::exists(windows.policyFile()));

    windows.runner.clear();
    test::waitFor(windows.firewall.setRules({kKillSwitchSet + kLeakSet, {}}));
    EXPECT_EQ(commandLines(windows.runner), kLeakAllow + kLeakBlocks);

    // Leak protection off again: its blocks go before its allow rule.
    windows.runner.clear();
    test::waitFor(windows.firewall.setRules({kKillSwitchSet, {}}));
    EXPECT_EQ(commandLines(windows.runner),
              QStringList({deletion("Talvik-BlockDNS-TCP"), deletion("Talvik-BlockDNS-UDP"),
                           deletion("Talvik-BlockDNS-Allow")}));

    // Everything off: the block first, the allow rules last.
    windows.runner.clear();
    test::waitFor(windows.firewall.setRules({}));
    EXPECT_EQ(commandLines(windows.runner),
              kLiftKillSwitch
                  + QStringList({deletion("Talvik-AllowVPN"), deletion("Talvik-AllowLoopback"),
                                 deletion("Talvik-AllowDHCP")}));
    EXPECT_FALSE(QFile::exists(windows.policyFile()));
}

// The first removal (at start, nothing known) deletes every rule, blocks
// first; the networks split tunnelling leaves outside get an allow rule
// before the outbound block.
TEST(SecurityService, WindowsRemovalAndExcludedNetworks)
{
    {
        WindowsFirewall windows;
        test::waitFor(windows.firewall.setRules({}));
        EXPECT_EQ(commandLines(windows.runner),
                  QStringList({kDeleteKillSwitch, kDeleteTunnelService, deletion("Talvik-BlockDNS-TCP"),
                               deletion("Talvik-BlockDNS-UDP"), kDeleteExcluded, deletion("Talvik-AllowVPN"),
                               deletion("Talvik-AllowLoopback"), deletion("Talvik-AllowDHCP"),
                               deletion("Talvik-BlockDNS-Allow")}));
    }
    {
        WindowsFirewall windows;
        test::waitFor(windows.firewall.setRules({kKillSwitchSet, {"192.168.1.0/24", "10.0.0.0/8"}}));
        const QStringList lines = commandLines(windows.runner);
        const QString allowExcluded = R"(advfirewall firewall add rule name="Talvik-AllowExcluded" dir=out )"
                                      R"(action=allow remoteip=192.168.1.0/24,10.0.0.0/8 enable=yes)";
        ASSERT_TRUE(lines.contains(allowExcluded));
        EXPECT_LT(lines.indexOf(allowExcluded), lines.indexOf(kKillSwitchBlock.at(5)));
    }
}

// A rule netsh refuses to add fails the set; the next set checks every rule
// again, as nothing is known of what is in force.
TEST(SecurityService, WindowsRefusedAdditionFailsTheSet)
{
    WindowsFirewall windows;
    windows.runner.setResponder([](const RecordingProcessRunner::Call &call) {
        const bool refused = call.options.nativeArguments.contains("add rule name=\"Talvik-BlockDNS-UDP\"");
        return refused ? ProcessResult {true, 1, "Error\r\n", {}} : netshAnswer(call);
    });
    EXPECT_THROW(test::waitFor(windows.firewall.setRules({kLeakSet, {}})), FirewallError);

    windows.runner.setResponder(netshAnswer);
    windows.runner.clear();
    test::waitFor(windows.firewall.setRules({kLeakSet, {}}));
    EXPECT_EQ(commandLines(windows.runner).mid(0, 6), kLeakAllow + kLeakBlocks);
}

// A crash leaves the outbound block in force and the saved policies behind;
// the next start's removal restores them, and a kill switch put in force
// before that keeps them as the originals rather than saving the block.
TEST(SecurityService, PoliciesLeftByACrashAreRestoredAtTheNextStart)
{
    const QByteArray left = "domainprofile firewallpolicy blockinbound,allowoutbound\n"
                            "privateprofile firewallpolicy allowinbound,allowoutbound\n"
                            "publicprofile firewallpolicy blockinboundalways,blockoutbound\n";
    {
        WindowsFirewall windows;
        windows.leavePolicyFile(left);
        test::waitFor(windows.security.removeAll());
        EXPECT_EQ(commandLines(windows.runner).mid(0, kLiftKillSwitch.size()), kLiftKillSwitch);
        EXPECT_FALSE(QFile::exists(windows.policyFile()));
    }
    {
        WindowsFirewall windows;
        windows.leavePolicyFile(left);
        // The crashed run's block is what `show` would answer now.
        windows.runner.setResponder([](const RecordingProcessRunner::Call &) {
            return ProcessResult {true, 0, "Firewall Policy  BlockInbound,BlockOutbound\r\n", {}};
        });
        test::waitFor(windows.firewall.setRules({{FirewallRule::KillSwitch}, {}}));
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
// until netsh has taken them back (the removal then fails).
TEST(SecurityService, SavedPoliciesAreTrustedOnlyFromTheProtectedFolder)
{
    {
        WindowsFirewall windows;
        windows.leavePolicyFile("allprofiles state off\n"
                                "domainprofile firewallpolicy blockinbound,allowoutbound & calc\n"
                                "privateprofile firewallpolicy allowinbound,allowoutbound\n");
        test::waitFor(windows.firewall.setRules({}));
        EXPECT_EQ(commandLines(windows.runner).mid(0, 3),
                  QStringList({kDeleteKillSwitch, kRestore.at(1), kDeleteTunnelService}));
    }
    {
        WindowsFirewall windows;
        windows.leavePolicyFile("privateprofile firewallpolicy allowinbound,allowoutbound\n");
        windows.folders.owners.insert(windows.dataFolder, "S-1-5-21-1-2-3-1001");
        test::waitFor(windows.firewall.setRules({}));
        EXPECT_EQ(commandLines(windows.runner).mid(0, 2), QStringList({kDeleteKillSwitch, kDeleteTunnelService}));
        // Nor is the block applied when its undoing could not be kept there.
        windows.runner.clear();
        EXPECT_THROW(test::waitFor(windows.firewall.setRules({{FirewallRule::KillSwitch}, {}})), FirewallError);
        EXPECT_FALSE(commandLines(windows.runner).join('\n').contains("blockoutbound"));
    }
    {
        WindowsFirewall windows;
        windows.leavePolicyFile("privateprofile firewallpolicy allowinbound,allowoutbound\n");
        windows.runner.setResponder([](const RecordingProcessRunner::Call &call) {
            return ProcessResult {true, call.options.nativeArguments.startsWith("advfirewall set") ? 1 : 0, {}, {}};
        });
        EXPECT_THROW(test::waitFor(windows.firewall.setRules({})), FirewallError);
        EXPECT_TRUE(QFile::exists(windows.policyFile()));
    }
}

// A removal asked for while an apply is still under way runs after it, so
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
    QCoro::connect(security.removeAll(), &security, [&] { ++finished; });
    QCoro::connect(security.applyOnConnect(), &security, [&] { ++finished; });
    QCoro::connect(security.removeAll(), &security, [&] { ++finished; });
    for (int i = 0; i < 100 && finished < 4; ++i)
        clock.advance(100ms);
    ASSERT_EQ(finished, 4);
    EXPECT_TRUE(firewall.active.isEmpty());
    const QString killSwitch = "set Talvik-KillSwitch,Talvik-AllowVPN,Talvik-AllowLoopback,Talvik-AllowDHCP";
    EXPECT_EQ(firewall.operations, QStringList({killSwitch, "set", killSwitch, "set"}));
}
