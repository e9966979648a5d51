// The session timer and adapter counters, the public-IP lookup, disconnect,
// adoption of a running tunnel at start and the delayed auto-connect.

#include "vpn_test_fixture.h"

#include "l10n/l10n.h"
#include "platform/fake/recording_process_runner.h"
#include "platform/windows/powershell_adapter_stats.h"

#include "wait_for.h"

using namespace talvik;
using namespace talvik::test;

class VpnSession : public VpnFixture { };

TEST(AdapterStatistics, RunsThePowerShellScriptAndParsesItsOutput)
{
    RecordingProcessRunner runner;
    runner.setResponder([](const RecordingProcessRunner::Call &) {
        return ProcessResult {true, 0, QByteArray(" 123456 7890\r\n"), {}};
    });
    const QString powershell = QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
    PowerShellAdapterStats stats(runner, powershell);
    EXPECT_EQ(test::waitFor(stats.read()), (AdapterTraffic {123456, 7890}));
    ASSERT_EQ(runner.calls().size(), 1);
    EXPECT_EQ(runner.calls()[0].program, powershell);
    EXPECT_EQ(runner.calls()[0].arguments,
              QStringList({"-NoProfile", "-NonInteractive", "-Command",
                           "$s=Get-NetAdapterStatistics -Name 'Talvik0' -EA SilentlyContinue; "
                           "if($s){$s.ReceivedBytes.ToString()+' '+$s.SentBytes.ToString()}else{'0 0'}"}));

    struct Case {
        const char *output;
        AdapterTraffic expected;
    };
    const Case cases[] = {
        {"0 0", {0, 0}},     {"", {0, 0}},    {"   \n", {0, 0}}, {"42", {0, 0}},
        {"12 abc", {12, 0}}, {"x 7", {0, 7}}, {"5 6 7", {5, 6}}, {"9000000000 1", {9000000000LL, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PowerShellAdapterStats::parse(c.output), c.expected) << c.output;

    // A process that cannot be started, or fails, gives (0, 0).
    runner.setResponder([](const RecordingProcessRunner::Call &) { return ProcessResult {}; });
    EXPECT_EQ(test::waitFor(stats.read()), AdapterTraffic {});
    runner.setResponder([](const RecordingProcessRunner::Call &) {
        return ProcessResult {true, 1, QByteArray("5 5"), {}};
    });
    EXPECT_EQ(test::waitFor(stats.read()), AdapterTraffic {});
}

TEST_F(VpnSession, DisconnectPublishesAtOnceThenCleansUp)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    make();
    run(notifier->connect(sampleServer(QStringLiteral("n1"))));
    advance(3s);
    ASSERT_EQ(state().status(), VpnStatus::Connected);
    ASSERT_EQ(firewall.active.size(), 4);
    tunnel.delays.insert(QStringLiteral("stop"), 1s);
    const int lookupsBefore = backend.ipLookups;

    const auto done = start(notifier->disconnect());
    EXPECT_EQ(state(), VpnState()); // at once, before the tunnel stopped
    EXPECT_TRUE(tunnel.running);
    // The plug-in's own report of the stop is not a lost tunnel.
    tunnel.emitStage(QStringLiteral("disconnected"));
    advance(2s);
    ASSERT_TRUE(*done);
    EXPECT_FALSE(tunnel.running);
    EXPECT_TRUE(firewall.active.isEmpty());
    EXPECT_FALSE(store.values().contains(QString(kLastServerIdKey)));
    EXPECT_FALSE(store.values().contains(QString(kLastRegionSlugKey)));
    EXPECT_EQ(clock.activeTimerCount(), 0);
    advance(20s);
    EXPECT_EQ(backend.ipLookups, lookupsBefore + 1);
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
    EXPECT_EQ(state().connectedDuration().count(), 0);

    // A store failure is passed on to the caller.
    store.setFailing(true);
    auto failed = std::make_shared<bool>(false);
    const auto disconnectOrFail = [](VpnNotifier *n, std::shared_ptr<bool> flag) -> QCoro::Task<> {
        try {
            co_await n->disconnect();
        } catch (const SecureStoreError &) {
            *flag = true;
        }
    };
    run(disconnectOrFail(notifier.get(), failed));
    EXPECT_TRUE(*failed);
}

TEST_F(VpnSession, IsReadyToConnectBeforeTheFirstAddressLookupAnswers)
{
    // A slow echo service must not hold up a connection: the address it
    // gives says nothing about the tunnel to come.
    backend.ipLookupDelay = 3s;
    make();
    EXPECT_TRUE(notifier->isReadyToConnect());
    EXPECT_FALSE(notifier->isInitialized());
    advance(3s);
    EXPECT_TRUE(notifier->isInitialized());
    EXPECT_EQ(state().currentIp(), QStringLiteral("198.51.100.7"));
}

TEST_F(VpnSession, AdoptsARunningTunnelAtStart)
{
    tunnel.running = true;
    stats.traffic = {};
    backend.probeAnswers = true;
    backend.regions = {sampleRegion("fr"), sampleRegion("de")};
    store.values().insert(QString(kLastRegionSlugKey), QStringLiteral("de"));
    make();

    EXPECT_EQ(tunnel.methods().mid(0, 2), QStringList({"initialize", "stage"}));
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().region(), sampleRegion("de"));
    EXPECT_FALSE(state().server());
    EXPECT_TRUE(state().currentNodeId().isEmpty());
    // Both protections off: the set put in force is empty.
    EXPECT_EQ(firewall.operations, QStringList {"set"});
    // Start-up is done with the first address lookup; the others follow.
    EXPECT_TRUE(notifier->isInitialized());
    EXPECT_EQ(backend.ipLookups, 1);
    // The confirmation runs: no bytes, so it probes in its ninth pass.
    advance(4s);
    EXPECT_EQ(stats.reads, 9 + 4); // nine confirmation passes, four session ticks
    EXPECT_EQ(backend.probes, 1);
    EXPECT_EQ(state().connectedDuration().count(), 4);
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    advance(10s);
    EXPECT_EQ(backend.ipLookups, 4);
}

// A tunnel outlives the process that protected it (a crash, a logout, the
// command line's connect). The next start shows it as connected only with
// its rules in force, also when the store has locked meanwhile; without a
// tunnel, rules a crashed run left behind go.
TEST_F(VpnSession, StartPutsTheAdoptedTunnelsRulesInForceFirst)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    store.values().insert(QString(kLeakProtectionKey), QStringLiteral("1"));
    tunnel.running = true;
    qsizetype rulesWhenShownConnected = -1;
    // The adoption waits for the plug-in's answer, so the watch below is in
    // place before anything is published.
    tunnel.delays.insert(QStringLiteral("stage"), 100ms);
    notifier = std::make_unique<VpnNotifier>(VpnNotifier::Dependencies {
        auth, backend, tunnel, security, settings, stats, store, clock, true});
    QObject::connect(notifier.get(), &VpnNotifier::stateChanged, [&](const VpnState &, const VpnState &next) {
        if (next.status() == VpnStatus::Connected && rulesWhenShownConnected < 0)
            rulesWhenShownConnected = firewall.active.size();
    });
    advance(200ms);
    tunnel.delays.clear();
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(rulesWhenShownConnected, 7);

    // The client is killed and started again with the vault locked: the
    // flags cannot be read, so the rules are kept in force.
    notifier.reset();
    firewall.active.clear();
    store.setFailing(true);
    SecurityService lockedSecurity(store, firewall);
    notifier = std::make_unique<VpnNotifier>(VpnNotifier::Dependencies {
        auth, backend, tunnel, lockedSecurity, settings, stats, store, clock, true});
    settle();
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(firewall.active.size(), 7);
    notifier.reset();
    store.setFailing(false);

    // No tunnel runs: the rules left behind are removed.
    tunnel.running = false;
    make();
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
    EXPECT_TRUE(firewall.active.isEmpty());
}

// An adopted tunnel whose rules cannot be put in force is not shown as
// protected: it is stopped with the firewall's message, and the rules
// already in force stay.
TEST_F(VpnSession, AdoptedTunnelWithoutItsRulesIsStopped)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    tunnel.running = true;
    firewall.active = {FirewallRule::KillSwitch};
    firewall.failing = true;
    make();
    advance(1s);
    EXPECT_EQ(state().status(), VpnStatus::Error);
    EXPECT_EQ(state().errorMessage(), l10n().vpnErrorFirewall());
    EXPECT_FALSE(tunnel.running);
    EXPECT_EQ(firewall.active, QSet<FirewallRule> {FirewallRule::KillSwitch});
}

TEST_F(VpnSession, AdoptionCases)
{
    struct Case {
        const char *name;
        bool running;
        std::optional<QString> slug;
        std::optional<QString> serverId;
        bool listsFail;
        VpnStatus status;
        bool hasServer;
    };
    const Case cases[] = {
        {"no tunnel", false, QStringLiteral("de"), std::nullopt, false, VpnStatus::Disconnected, false},
        {"remembered node", true, std::nullopt, QStringLiteral("n2"), false, VpnStatus::Connected, true},
        {"unknown node", true, std::nullopt, QStringLiteral("zz"), false, VpnStatus::Connected, false},
        {"lists unreachable", true, std::nullopt, QStringLiteral("n2"), true, VpnStatus::Connected, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store.values().clear();
        SetUp();
        if (c.slug)
            store.values().insert(QString(kLastRegionSlugKey), *c.slug);
        if (c.serverId)
            store.values().insert(QString(kLastServerIdKey), *c.serverId);
        tunnel.running = c.running;
        backend.servers = {sampleServer("n1"), sampleServer("n2")};
        backend.listsUnreachable = c.listsFail;
        backend.ipLookups = 0;
        make();
        advance(12s);
        EXPECT_EQ(state().status(), c.status);
        EXPECT_EQ(state().hasServer(), c.hasServer);
        if (c.hasServer) {
            EXPECT_EQ(state().server()->id(), *c.serverId);
        }
        EXPECT_FALSE(state().region());
        // Not connected: one lookup; connected: up to four.
        EXPECT_EQ(backend.ipLookups, c.running ? 4 : 1);
        EXPECT_EQ(state().currentIp(), QStringLiteral("198.51.100.7"));
        notifier.reset();
    }
}

TEST_F(VpnSession, AdoptionNamesTheNodeFromTheCachedCredentials)
{
    // A process connects to a region and ends with the tunnel left running;
    // the next one adopts it and names the node the backend gave the first.
    backend.regions = {sampleRegion("de")};
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &) {
        return FakeVpnBackend::sampleCredentials(QStringLiteral("node-b"));
    };
    make();
    run(notifier->connectRegion(sampleRegion("de")));
    ASSERT_EQ(state().currentNodeId(), QStringLiteral("node-b"));
    notifier->dispose();
    notifier.reset();
    ASSERT_TRUE(tunnel.running);
    make();
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().currentNodeId(), QStringLiteral("node-b"));
    EXPECT_EQ(state().currentNodeName(), QStringLiteral("Node node-b"));
    notifier.reset();

    const QString valid = QString::fromUtf8(
        QJsonDocument(FakeVpnBackend::sampleCredentials(QStringLiteral("node-c")).toJson()).toJson());
    struct Case {
        const char *name;
        TargetKind remembered;
        QString cacheKey; // where the entry lies; empty: no entry
        QString entry;
        QString expectedNode;
    };
    const Case cases[] = {
        {"node with its entry", TargetKind::Server, cachedCredentialsKey(TargetKind::Server, "n1", "dev-1"),
         valid, "node-c"},
        {"region with its entry", TargetKind::Region, cachedCredentialsKey(TargetKind::Region, "de", "dev-1"),
         valid, "node-c"},
        {"no entry", TargetKind::Region, {}, {}, {}},
        {"entry of another device",
         TargetKind::Region,
         cachedCredentialsKey(TargetKind::Region, "de", "dev-0"),
         valid,
         {}},
        {"entry of another region",
         TargetKind::Region,
         cachedCredentialsKey(TargetKind::Region, "fr", "dev-1"),
         valid,
         {}},
        {"not JSON",
         TargetKind::Region,
         cachedCredentialsKey(TargetKind::Region, "de", "dev-1"),
         "{\"endpoint\"",
         {}},
        {"required fields missing",
         TargetKind::Server,
         cachedCredentialsKey(TargetKind::Server, "n1", "dev-1"),
         R"({"node_id": "node-c"})",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store.values().clear();
        SetUp();
        tunnel.running = true;
        if (c.remembered == TargetKind::Server)
            store.values().insert(QString(kLastServerIdKey), QStringLiteral("n1"));
        else
            store.values().insert(QString(kLastRegionSlugKey), QStringLiteral("de"));
        if (!c.cacheKey.isEmpty())
            store.values().insert(c.cacheKey, c.entry);
        make();
        EXPECT_EQ(state().status(), VpnStatus::Connected);
        EXPECT_EQ(state().currentNodeId(), c.expectedNode);
        EXPECT_EQ(state().currentNodeName(), c.expectedNode.isEmpty() ? QString() : "Node " + c.expectedNode);
        notifier.reset();
    }
}

TEST_F(VpnSession, AutoConnectPicksTheRememberedTarget)
{
    struct Case {
        const char *name;
        std::optional<QString> slug;
        std::optional<QString> serverId;
        QList<Region> regions;
        bool listsUnreachable;
        QString expectedRegion;
        QString expectedServer;
    };
    const QList<Region> regions {sampleRegion("fr", false), sampleRegion("de", false),
                                 sampleRegion("nl", true)};
    const Case cases[] = {
        {"unavailable saved region", "de", std::nullopt, regions, false, "nl", {}},
        {"available saved region",
         "nl",
         std::nullopt,
         {sampleRegion("de"), sampleRegion("nl")},
         false,
         "nl",
         {}},
        {"nothing available",
         "xx",
         std::nullopt,
         {sampleRegion("fr", false), sampleRegion("de", false)},
         false,
         "fr",
         {}},
        {"cached regions when offline", "nl", std::nullopt, {}, true, "nl", {}},
        {"saved node", std::nullopt, "n2", {}, false, {}, "n2"},
        {"unknown node takes the first", std::nullopt, "zz", {}, false, {}, "n1"},
        {"region list empty, node saved", "de", "n2", {}, false, {}, "n2"},
        {"nothing saved", std::nullopt, std::nullopt, regions, false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store.values().clear();
        SetUp();
        if (c.slug)
            store.values().insert(QString(kLastRegionSlugKey), *c.slug);
        if (c.serverId)
            store.values().insert(QString(kLastServerIdKey), *c.serverId);
        backend.regions = c.regions;
        backend.cachedRegions = QList<Region> {sampleRegion("nl")};
        backend.servers = {sampleServer("n1"), sampleServer("n2")};
        backend.listsUnreachable = c.listsUnreachable;
        backend.credentialsCalls.clear();
        tunnel.running = false;
        make();
        run(notifier->autoConnectLastServer());
        if (c.expectedRegion.isEmpty() && c.expectedServer.isEmpty()) {
            EXPECT_TRUE(backend.credentialsCalls.isEmpty());
            EXPECT_EQ(state().status(), VpnStatus::Disconnected);
        } else {
            ASSERT_EQ(backend.credentialsCalls.size(), 1);
            EXPECT_EQ(backend.credentialsCalls[0].regionSlug, c.expectedRegion);
            EXPECT_EQ(backend.credentialsCalls[0].nodeId, c.expectedServer);
            EXPECT_EQ(state().status(), VpnStatus::Connected);
        }
        notifier.reset();
    }
}

TEST_F(VpnSession, AutoConnectDoesNothingWhileConnected)
{
    store.values().insert(QString(kLastServerIdKey), QStringLiteral("n2"));
    backend.servers = {sampleServer("n2")};
    make();
    run(notifier->connect(sampleServer("n1")));
    backend.credentialsCalls.clear();
    run(notifier->autoConnectLastServer());
    EXPECT_TRUE(backend.credentialsCalls.isEmpty());
    EXPECT_EQ(state().server()->id(), QStringLiteral("n1"));
}

// Statistics reads are not serialised; one that completes after a later
// tick's read has been published is dropped, and none publishes after a stop.
TEST_F(VpnSession, LateStatisticsReadsNeverOverwriteNewerOnes)
{
    make();
    run(notifier->connect(sampleServer("n1")));
    ASSERT_EQ(state().status(), VpnStatus::Connected);
    stats.script = {{{100, 10}, 1500ms}, {{200, 20}, 0ms}, {{300, 30}, 0ms}};
    published.clear();

    advance(1000ms); // tick 1 starts its slow read
    advance(1000ms); // tick 2 publishes (200, 20) at 2 s
    ASSERT_FALSE(published.isEmpty());
    EXPECT_EQ(state().bytesIn(), 200);
    EXPECT_EQ(state().connectedDuration().count(), 2);
    advance(400ms); // tick 1's read completes at 2.5 s: dropped
    EXPECT_EQ(state().bytesIn(), 200);
    advance(600ms);
    EXPECT_EQ(state().bytesIn(), 300);
    EXPECT_EQ(state().connectedDuration().count(), 3);

    // A read in flight when the user disconnects publishes nothing afterwards.
    stats.script = {{{999, 99}, 800ms}};
    advance(1000ms);
    run(notifier->disconnect());
    advance(2s);
    EXPECT_EQ(state(), VpnState().copyWith({.currentIp = QStringLiteral("198.51.100.7")}));
}

// The command line's connect and disconnect make the controller without the
// start-up lookup: it is ready at once and asks nothing until it connects.
TEST_F(VpnSession, ControllerWithoutTheStartUpLookupAsksForTheAddressOnlyOnceConnected)
{
    backend.currentIp = QStringLiteral("203.0.113.9");
    make(false);
    EXPECT_TRUE(notifier->isInitialized());
    EXPECT_EQ(backend.ipLookups, 0);
    EXPECT_TRUE(state().currentIp().isEmpty());

    run(notifier->connect(sampleServer("n1")));
    EXPECT_EQ(backend.ipLookups, 1);
    EXPECT_EQ(state().currentIp(), QStringLiteral("203.0.113.9"));
}

TEST_F(VpnSession, PublicAddressLookups)
{
    backend.currentIp = QString();
    make();
    EXPECT_EQ(backend.ipLookups, 1);
    EXPECT_TRUE(state().currentIp().isEmpty());
    EXPECT_FALSE(state().errorMessage());

    // While connected: lookups at 0, 1.5, 4.5 and 9.5 s.
    backend.ipLookups = 0;
    backend.currentIp = QStringLiteral("203.0.113.9");
    run(notifier->connect(sampleServer("n1")));
    EXPECT_EQ(backend.ipLookups, 1);
    EXPECT_EQ(state().currentIp(), QStringLiteral("203.0.113.9"));
    advance(1400ms);
    EXPECT_EQ(backend.ipLookups, 1);
    advance(200ms);
    EXPECT_EQ(backend.ipLookups, 2);
    advance(3000ms);
    EXPECT_EQ(backend.ipLookups, 3);
    advance(5000ms);
    EXPECT_EQ(backend.ipLookups, 4);
    advance(20s);
    EXPECT_EQ(backend.ipLookups, 4);
}
