// Supervision: traffic confirmation, the watchdog with recovery and its
// kill-switch policy, fail-over within a region, and the stage listener.

#include "vpn_test_fixture.h"

#include "l10n/l10n.h"

using namespace talvik;
using namespace talvik::test;

class VpnSupervision : public VpnFixture {
protected:
    // Connected to node n1 (or region de) with the confirmation already over.
    void connectNode()
    {
        make();
        run(notifier->connect(sampleServer("n1")));
        ASSERT_EQ(state().status(), VpnStatus::Connected);
    }
    void connectRegion()
    {
        make();
        run(notifier->connectRegion(sampleRegion("de")));
        ASSERT_EQ(state().status(), VpnStatus::Connected);
    }
};

TEST_F(VpnSupervision, ConfirmationEndsAtTheFirstSignOfTraffic)
{
    // Bytes at once: one read, nothing published by the confirmation.
    connectNode();
    EXPECT_EQ(stats.reads, 1);
    EXPECT_EQ(backend.probes, 0);

    // No bytes, but the probe of the ninth pass answers.
    notifier.reset();
    tunnel.running = false;
    stats.traffic = {};
    stats.reads = 0;
    connectNode();
    advance(3900ms);
    EXPECT_EQ(backend.probes, 0);
    advance(100ms);
    EXPECT_EQ(backend.probes, 1);
    advance(20s);
    EXPECT_EQ(backend.probes, 1 + 2); // then only the watchdog: at 10 s and 20 s
    EXPECT_EQ(state().status(), VpnStatus::Connected);
}

TEST_F(VpnSupervision, UnconfirmedTunnelIsShutDownWithTheKillSwitchHolding)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    stats.traffic = {};
    backend.probeAnswers = false;
    connectNode();
    ASSERT_EQ(firewall.active.size(), 4);
    backend.currentIp = QStringLiteral("192.0.2.200"); // the address without the tunnel

    advance(14s);
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    advance(2s);
    // Probes in passes 9, 19 and 30 (watchdog probes also fail on the way).
    EXPECT_EQ(state().status(), VpnStatus::Error);
    EXPECT_EQ(state().errorMessage(), l10n().vpnErrorNoResponse());
    EXPECT_FALSE(state().server());
    EXPECT_TRUE(state().currentNodeId().isEmpty());
    EXPECT_FALSE(tunnel.running);
    // Like a failed attempt: the tunnel goes, the kill switch keeps holding.
    EXPECT_EQ(firewall.active.size(), 4);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // The new address arrives; the message stays on screen.
    advance(1s);
    EXPECT_EQ(state().currentIp(), QStringLiteral("192.0.2.200"));
    EXPECT_EQ(state().errorMessage(), l10n().vpnErrorNoResponse());
}

TEST_F(VpnSupervision, WatchdogRecoversOnlyAfterTwoFailuresInARow)
{
    connectNode();
    backend.probeAnswers = false;
    advance(10s);
    backend.probeAnswers = true;
    advance(10s);
    backend.probeAnswers = false;
    advance(10s);
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(backend.credentialsCalls.size(), 1);

    // Second failure in a row: reconnect to the same node, which works. The
    // dead tunnel is stopped before the backend is asked, so that the request
    // does not go into it.
    std::optional<bool> tunnelUpWhenAsked;
    backend.credentials = [&](const FakeVpnBackend::CredentialsCall &) {
        tunnelUpWhenAsked = tunnel.running;
        return FakeVpnBackend::sampleCredentials(QStringLiteral("node-a"));
    };
    published.clear();
    advance(10s);
    EXPECT_EQ(backend.credentialsCalls.size(), 2);
    EXPECT_EQ(tunnelUpWhenAsked, false);
    EXPECT_TRUE(statuses().contains(VpnStatus::Connecting));
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().server()->id(), QStringLiteral("n1"));
}

TEST_F(VpnSupervision, RecoveryGivesUpWithTheKillSwitchOff)
{
    connectNode();
    backend.probeAnswers = false;
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
        throw FakeVpnBackend::answered(503, R"({"error":"node offline"})");
    };
    advance(20s);
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
    EXPECT_EQ(state().errorMessage(), l10n().vpnErrorConnectionLost());
    EXPECT_FALSE(state().server());
    EXPECT_FALSE(tunnel.running);
    EXPECT_TRUE(firewall.active.isEmpty());
    advance(30s);
    EXPECT_EQ(backend.credentialsCalls.size(), 2);
    EXPECT_EQ(state().errorMessage(), l10n().vpnErrorConnectionLost());
}

TEST_F(VpnSupervision, RecoveryHoldsTheKillSwitchAndRetriesEveryTick)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    connectRegion();
    backend.probeAnswers = false;
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
        throw FakeVpnBackend::answered(503, R"({"error":"node offline"})");
    };
    advance(20s);
    EXPECT_EQ(state().status(), VpnStatus::Connecting);
    EXPECT_FALSE(state().errorMessage());
    EXPECT_EQ(firewall.active.size(), 4);
    EXPECT_EQ(backend.credentialsCalls.size(), 2);

    advance(10s);
    EXPECT_EQ(backend.credentialsCalls.size(), 3);
    advance(10s);
    EXPECT_EQ(backend.credentialsCalls.size(), 4);
    EXPECT_EQ(state().status(), VpnStatus::Connecting);
    EXPECT_EQ(firewall.active.size(), 4);

    // The backend is back: the next tick restores the connection.
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &) {
        return FakeVpnBackend::sampleCredentials(QStringLiteral("node-c"));
    };
    backend.probeAnswers = true;
    advance(10s);
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().currentNodeId(), QStringLiteral("node-c"));
    EXPECT_EQ(firewall.active.size(), 4);
    advance(30s);
    EXPECT_EQ(backend.credentialsCalls.size(), 5);
}

// A secret store that locks with the screen during a session cannot turn
// the kill switch off: its flag was read at connect and is kept.
TEST_F(VpnSupervision, RecoveryWithTheStoreLockedKeepsHolding)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    connectRegion();
    backend.probeAnswers = false;
    store.setFailing(true);
    advance(40s);
    EXPECT_EQ(state().status(), VpnStatus::Connecting);
    EXPECT_EQ(firewall.active.size(), 4);
}

TEST_F(VpnSupervision, LostRegionTunnelFailsOverToAnotherNode)
{
    connectRegion();
    ASSERT_EQ(state().currentNodeId(), QStringLiteral("node-a"));
    int attempts = 0;
    backend.credentials = [&](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
        if (++attempts == 1)
            throw FakeVpnBackend::answered(503, R"({"error":"no_node_available"})");
        return FakeVpnBackend::sampleCredentials(QStringLiteral("node-b"));
    };
    published.clear();
    tunnel.emitStage(QStringLiteral("no_connection"));
    settle();
    EXPECT_FALSE(statuses().contains(VpnStatus::Disconnected));
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().currentNodeId(), QStringLiteral("node-b"));
    ASSERT_EQ(backend.credentialsCalls.size(), 3);
    EXPECT_EQ(backend.credentialsCalls[1].excludeNodeId, QStringLiteral("node-a"));
    EXPECT_EQ(backend.credentialsCalls[2].excludeNodeId, QStringLiteral("node-a"));
}

TEST_F(VpnSupervision, FailOverThatFailsTwiceAppliesTheRecoveryPolicy)
{
    connectRegion();
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
        throw FakeVpnBackend::answered(503, R"({"error":"no_node_available"})");
    };
    tunnel.emitStage(QStringLiteral("disconnected"));
    settle();
    advance(10s);
    EXPECT_EQ(backend.credentialsCalls.size(), 3);
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
    EXPECT_EQ(state().errorMessage(), l10n().vpnErrorConnectionLost());
}

TEST_F(VpnSupervision, UnconfirmedReplacementKeepsTheKillSwitchHolding)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    connectRegion();
    ASSERT_EQ(firewall.active.size(), 4);
    // The tunnel is lost and the backend cannot be reached (the kill switch
    // keeps it out): the fail-over falls back to the cached credentials of
    // the node, which no longer carries anything.
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
        throw FakeVpnBackend::unreachable();
    };
    stats.traffic = {};
    backend.probeAnswers = false;
    published.clear();
    tunnel.emitStage(QStringLiteral("disconnected"));
    settle();
    // The replacement runs, but nothing says it carries traffic yet; the
    // plug-in's own word that it is up does not count.
    ASSERT_TRUE(tunnel.running);
    tunnel.emitStage(QStringLiteral("connected"));
    EXPECT_EQ(state().status(), VpnStatus::Connecting);

    // Both fail-over attempts unconfirmed after their 30 passes each: back to
    // holding, the rules stay, and it was never shown as connected.
    advance(32s);
    EXPECT_EQ(state().status(), VpnStatus::Connecting);
    EXPECT_FALSE(statuses().contains(VpnStatus::Connected));
    EXPECT_FALSE(statuses().contains(VpnStatus::Error));
    EXPECT_FALSE(statuses().contains(VpnStatus::Disconnected));
    EXPECT_EQ(firewall.active.size(), 4);
    EXPECT_FALSE(tunnel.running);

    // Still retrying on the watchdog's ticks, still holding.
    const qsizetype asked = backend.credentialsCalls.size();
    advance(10s);
    EXPECT_GT(backend.credentialsCalls.size(), asked);
    EXPECT_EQ(firewall.active.size(), 4);
    EXPECT_FALSE(statuses().contains(VpnStatus::Error));
    EXPECT_FALSE(statuses().contains(VpnStatus::Connected));
}

TEST_F(VpnSupervision, ReplacementIsShownConnectedOnceTrafficPasses)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    connectRegion();
    stats.traffic = {};
    backend.probeAnswers = false;
    published.clear();
    tunnel.emitStage(QStringLiteral("disconnected"));
    settle();
    ASSERT_TRUE(tunnel.running);
    advance(3s);
    EXPECT_EQ(state().status(), VpnStatus::Connecting);

    EXPECT_FALSE(statuses().contains(VpnStatus::Connected));
    stats.traffic = {300, 200};
    advance(1s);
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().currentNodeId(), QStringLiteral("node-a"));
    // The session counts from the moment it was shown as connected.
    advance(2s);
    EXPECT_EQ(state().connectedDuration().count(), 2);
}

// The user's own connect while a recovery runs is the user's attempt: shown
// as connected at once, and an unconfirmed tunnel ends in the user's error
// rather than in the recovery's holding.
TEST_F(VpnSupervision, UsersConnectDuringARecoveryIsTheUsersAttempt)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    connectNode();
    backend.probeAnswers = false;
    stats.traffic = {};
    backend.credentialsDelay = 3s;
    advance(21s); // two failed probes: the recovery asks for credentials
    ASSERT_EQ(state().status(), VpnStatus::Connecting);
    ASSERT_EQ(backend.credentialsCalls.size(), 2);

    backend.credentialsDelay = 0ms;
    published.clear();
    const auto connecting = start(notifier->connect(sampleServer("n2")));
    advance(1s);
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().server()->id(), QStringLiteral("n2"));
    advance(16s);
    EXPECT_TRUE(*connecting);
    EXPECT_EQ(state().status(), VpnStatus::Error);
    EXPECT_EQ(state().errorMessage(), l10n().vpnErrorNoResponse());
}

TEST_F(VpnSupervision, StageEvents)
{
    connectNode();
    // Lost while connected to a single node: disconnected, node kept, counters zero.
    advance(2s);
    ASSERT_GT(state().bytesIn(), 0);
    tunnel.emitStage(QStringLiteral("no_connection"));
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
    EXPECT_EQ(state().server()->id(), QStringLiteral("n1"));
    EXPECT_EQ(state().currentNodeId(), QStringLiteral("n1"));
    EXPECT_EQ(state().connectedDuration().count(), 0);
    EXPECT_EQ(state().bytesIn() + state().bytesOut(), 0);
    advance(3s); // the session timer has stopped
    EXPECT_EQ(state().connectedDuration().count(), 0);

    // Events outside connected/connecting are ignored; unknown codes count as lost.
    const int count = published.size();
    tunnel.emitStage(QStringLiteral("reconnect"));
    tunnel.emitStage(QStringLiteral("something-new"));
    EXPECT_EQ(published.size(), count);

    // "connected" brings an error state back and starts the session timer.
    tunnel.failingMethods << QStringLiteral("start");
    run(notifier->connect(sampleServer("n2")));
    ASSERT_EQ(state().status(), VpnStatus::Error);
    tunnel.emitStage(QStringLiteral("connected"));
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    advance(1s);
    EXPECT_EQ(state().connectedDuration().count(), 1);
}
