// Protection flags and firewall rules: which netsh command lines run for
// which flags, and that removals are never overtaken by an earlier apply.

#include "services/security_service.h"

#include "platform/fake/fake_firewall.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/recording_process_runner.h"
#include "platform/fake/virtual_clock.h"
#include "platform/windows/netsh_firewall.h"

#include "wait_for.h"

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

const QStringList kDeletions{
    R"(netsh advfirewall firewall delete rule name="Talvik-KillSwitch")",
    R"(netsh advfirewall firewall delete rule name="Talvik-AllowVPN")",
    R"(netsh advfirewall firewall delete rule name="Talvik-AllowLoopback")",
    R"(netsh advfirewall firewall delete rule name="Talvik-AllowDHCP")",
    R"(netsh advfirewall firewall delete rule name="Talvik-BlockDNS-UDP")",
    R"(netsh advfirewall firewall delete rule name="Talvik-BlockDNS-TCP")",
    R"(netsh advfirewall firewall delete rule name="Talvik-BlockDNS-Allow")",
};

const QStringList kKillSwitchRules{
    R"(netsh advfirewall firewall add rule name="Talvik-KillSwitch" dir=out action=block enable=yes)",
    R"(netsh advfirewall firewall add rule name="Talvik-AllowVPN" dir=out action=allow interfacetype=any enable=yes interfacealias=Talvik0)",
    R"(netsh advfirewall firewall add rule name="Talvik-AllowLoopback" dir=out action=allow remoteip=127.0.0.0/8 enable=yes)",
    R"(netsh advfirewall firewall add rule name="Talvik-AllowDHCP" dir=out action=allow protocol=UDP localport=68 remoteport=67 enable=yes)",
};

const QStringList kLeakProtectionRules{
    R"(netsh advfirewall firewall add rule name="Talvik-BlockDNS-UDP" dir=out action=block protocol=UDP remoteport=53 enable=yes)",
    R"(netsh advfirewall firewall add rule name="Talvik-BlockDNS-TCP" dir=out action=block protocol=TCP remoteport=53 enable=yes)",
    R"(netsh advfirewall firewall add rule name="Talvik-BlockDNS-Allow" dir=out action=allow remoteip=1.1.1.1,8.8.8.8,1.0.0.1,8.8.4.4 enable=yes)",
};

// The command texts of the recorded calls; every call must be `cmd /c TEXT`
// without a window.
QStringList commandLines(const RecordingProcessRunner &runner)
{
    QStringList lines;
    for (const auto &call : runner.calls()) {
        EXPECT_EQ(call.program, QStringLiteral("cmd"));
        EXPECT_TRUE(call.options.hiddenWindow);
        EXPECT_EQ(call.arguments.size(), 2);
        EXPECT_EQ(call.arguments.value(0), QStringLiteral("/c"));
        lines.append(call.arguments.value(1));
    }
    return lines;
}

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
        {"kill switch only", "1", "0", kKillSwitchRules},
        {"leak protection only", std::nullopt, "1", kLeakProtectionRules},
        {"both on", "1", "1", kKillSwitchRules + kLeakProtectionRules},
        {"\"true\" is not \"1\"", "true", "yes", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemorySecureStore store;
        if (c.killSwitch)
            store.values().insert(QString(kKillSwitchKey), *c.killSwitch);
        if (c.leakProtection)
            store.values().insert(QString(kLeakProtectionKey), *c.leakProtection);
        RecordingProcessRunner runner;
        NetshFirewall firewall(runner);
        SecurityService security(store, firewall);

        test::waitFor(security.applyOnConnect());
        EXPECT_EQ(commandLines(runner), kDeletions + c.added);

        runner.clear();
        test::waitFor(security.removeAll());
        EXPECT_EQ(commandLines(runner), kDeletions);
    }
}

TEST(SecurityService, CommandFailuresAndStoreFailuresAreSilent)
{
    MemorySecureStore store;
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    RecordingProcessRunner runner;
    // cmd cannot even be started: every command is still tried.
    runner.setResponder([](const RecordingProcessRunner::Call &) { return ProcessResult{}; });
    NetshFirewall firewall(runner);
    SecurityService security(store, firewall);
    test::waitFor(security.applyOnConnect());
    EXPECT_EQ(runner.calls().size(), 7 + 4);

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
