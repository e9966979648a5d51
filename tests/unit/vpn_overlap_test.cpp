// Overlapping requests: the user's last request decides. A plug-in whose
// "start" and "stop" are slow lets the requests overtake each other.

#include "vpn_test_fixture.h"

using namespace talvik;
using namespace talvik::test;

class VpnOverlap : public VpnFixture {
protected:
    void SetUp() override
    {
        VpnFixture::SetUp();
        store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
        store.values().insert(QString(kLeakProtectionKey), QStringLiteral("1"));
        make();
        tunnel.delays.insert(QStringLiteral("start"), 2s);
        tunnel.delays.insert(QStringLiteral("stop"), 500ms);
    }

    // Index of the first publication after `from` with this status, or -1.
    qsizetype publishedAfter(qsizetype from, VpnStatus status) const
    {
        for (qsizetype i = from; i < published.size(); ++i) {
            if (published[i].status() == status)
                return i;
        }
        return -1;
    }
};

TEST_F(VpnOverlap, DisconnectDuringASlowStartLeavesNothingRunning)
{
    const auto connecting = start(notifier->connect(sampleServer("n1")));
    advance(1s); // "start" is in flight
    ASSERT_EQ(tunnel.inFlight, 1);
    const qsizetype mark = published.size();
    const auto disconnecting = start(notifier->disconnect());
    advance(10s);
    ASSERT_TRUE(*connecting && *disconnecting);

    EXPECT_FALSE(tunnel.running);
    EXPECT_TRUE(firewall.active.isEmpty());
    EXPECT_EQ(publishedAfter(mark, VpnStatus::Connected), -1);
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
    EXPECT_FALSE(store.values().contains(QString(kLastServerIdKey)));
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // A late "connected" report of that start changes nothing either.
    tunnel.emitStage(QStringLiteral("connected"));
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
}

TEST_F(VpnOverlap, DisconnectDuringTheFirewallStepLeavesNoRules)
{
    firewall.setDelay(&clock, 2s);
    tunnel.delays.clear();
    const auto connecting = start(notifier->connect(sampleServer("n1")));
    for (int i = 0; i < 50 && !tunnel.running; ++i)
        advance(100ms);
    advance(1s); // the tunnel runs, its rules are being put in force
    ASSERT_TRUE(tunnel.running);
    ASSERT_FALSE(*connecting);
    const auto disconnecting = start(notifier->disconnect());
    advance(20s);
    ASSERT_TRUE(*connecting && *disconnecting);
    EXPECT_TRUE(firewall.active.isEmpty());
    EXPECT_FALSE(tunnel.running);
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
}

TEST_F(VpnOverlap, SecondConnectWinsOverTheFirstsLateStart)
{
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &call) {
        return FakeVpnBackend::sampleCredentials(call.nodeId)
            .copyWith({.endpoint = call.nodeId == "n1" ? QStringLiteral("192.0.2.1:1") : QStringLiteral("192.0.2.2:1")});
    };
    const auto first = start(notifier->connect(sampleServer("n1")));
    advance(1s);
    const auto second = start(notifier->connect(sampleServer("n2")));
    advance(200ms); // the second's own "stop" is in flight
    tunnel.emitStage(QStringLiteral("disconnected"));
    EXPECT_EQ(state().status(), VpnStatus::Connecting);
    advance(500ms); // the second's "start" is in flight
    advance(1000ms); // the first's "start" has completed now
    EXPECT_TRUE(*first);
    EXPECT_EQ(state().status(), VpnStatus::Connecting);
    EXPECT_EQ(state().server()->id(), QStringLiteral("n2"));
    advance(10s);
    ASSERT_TRUE(*second);

    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().server()->id(), QStringLiteral("n2"));
    EXPECT_TRUE(tunnel.running);
    EXPECT_EQ(tunnel.lastArguments("start").value("serverAddress"), QStringLiteral("192.0.2.2"));
    // No "stop" after the second's start: the first left it alone.
    const QStringList methods = tunnel.methods();
    EXPECT_EQ(methods.indexOf("stop", methods.lastIndexOf("start")), -1);
    EXPECT_EQ(firewall.active.size(), 7);
    EXPECT_EQ(store.values().value(QString(kLastServerIdKey)), QStringLiteral("n2"));
}

TEST_F(VpnOverlap, FirstAttemptStartedAfterTheSecondWasAskedForIsUndone)
{
    // The second attempt is still fetching credentials when the first's
    // start completes: the first stops its own tunnel, and the second then
    // starts its own.
    tunnel.delays.clear();
    tunnel.delays.insert(QStringLiteral("start"), 1s);
    const auto first = start(notifier->connect(sampleServer("n1")));
    advance(500ms);
    backend.credentialsDelay = 2s;
    const auto second = start(notifier->connect(sampleServer("n2")));
    advance(1s);
    ASSERT_TRUE(*first);
    EXPECT_FALSE(tunnel.running);
    EXPECT_EQ(state().status(), VpnStatus::Connecting);
    advance(10s);
    ASSERT_TRUE(*second);
    EXPECT_TRUE(tunnel.running);
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().server()->id(), QStringLiteral("n2"));
}

TEST_F(VpnOverlap, ConfirmationOfAnOlderAttemptDoesNothing)
{
    tunnel.delays.clear();
    stats.traffic = {};
    backend.probeAnswers = false;
    run(notifier->connect(sampleServer("n1")));
    advance(5s); // the first confirmation is underway
    run(notifier->connect(sampleServer("n2")));
    // The first confirmation would give up at 15.5 s, the second's at 20.5 s.
    advance(13s);
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().server()->id(), QStringLiteral("n2"));
    EXPECT_FALSE(state().errorMessage());
    EXPECT_TRUE(tunnel.running);
}

TEST_F(VpnOverlap, FailOverThatOutlivedItsAttemptDoesNothing)
{
    tunnel.delays.clear();
    run(notifier->connectRegion(sampleRegion("de")));
    backend.credentialsDelay = 3s;
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
        throw FakeVpnBackend::unreachable();
    };
    tunnel.emitStage(QStringLiteral("no_connection"));
    settle();
    ASSERT_EQ(backend.credentialsCalls.size(), 2);
    run(notifier->disconnect());
    const qsizetype mark = published.size();
    advance(30s);
    // The fail-over neither tried again nor applied its recovery policy.
    EXPECT_EQ(backend.credentialsCalls.size(), 2);
    for (qsizetype i = mark; i < published.size(); ++i) {
        EXPECT_EQ(published[i].status(), VpnStatus::Disconnected);
        EXPECT_FALSE(published[i].errorMessage());
    }
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
    EXPECT_FALSE(state().errorMessage());
    EXPECT_TRUE(firewall.active.isEmpty());
    EXPECT_FALSE(tunnel.running);
}

// A connect made while a disconnect still waits for the tunnel to go: the
// disconnected connection's rules go unless the new attempt put up its own.
TEST_F(VpnOverlap, DisconnectRemovesItsRulesUnlessANewerAttemptAppliedItsOwn)
{
    struct Case {
        const char *name;
        bool newAttemptSucceeds;
    };
    for (const Case &c : {Case {"the new attempt fails", false}, Case {"the new attempt connects", true}}) {
        SCOPED_TRACE(c.name);
        tunnel.delays.remove(QStringLiteral("start"));
        backend.credentials = [](const FakeVpnBackend::CredentialsCall &call) {
            return FakeVpnBackend::sampleCredentials(call.nodeId);
        };
        run(notifier->connect(sampleServer("n1")));
        ASSERT_EQ(state().status(), VpnStatus::Connected);
        ASSERT_FALSE(firewall.active.isEmpty());

        if (!c.newAttemptSucceeds) {
            backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
                throw FakeVpnBackend::answered(500, R"({"error": "no capacity"})");
            };
        }
        const auto disconnecting = start(notifier->disconnect());
        advance(100ms); // the disconnect's "stop" is in flight
        const auto connecting = start(notifier->connect(sampleServer("n2")));
        advance(20s);
        ASSERT_TRUE(*disconnecting && *connecting);

        if (c.newAttemptSucceeds) {
            EXPECT_EQ(state().status(), VpnStatus::Connected);
            EXPECT_EQ(firewall.active.size(), 7);
        } else {
            EXPECT_EQ(state().status(), VpnStatus::Error);
            EXPECT_TRUE(firewall.active.isEmpty()) << firewall.operations.join(", ").toStdString();
        }
        run(notifier->disconnect());
    }
}
