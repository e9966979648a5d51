// Connecting to a node or a region: the road to a running, protected tunnel,
// the credentials cache and re-registration, and every failure's message.

#include "vpn_test_fixture.h"

#include "l10n/l10n.h"
#include "models/model_error.h"
#include "services/device_keys.h"
#include "services/wg_config.h"
#include "wait_for.h"

#include <QJsonObject>

using namespace talvik;
using namespace talvik::test;

namespace {

// Drives whole connection attempts through the notifier, with the backend, tunnel, firewall and
// store replaced by fakes. A test seeds the store and scripts the fakes' answers, calls make(),
// runs connect() or connectRegion(), then compares the published states with what the fakes
// recorded. Values that a connection is to find already in place are mostly stored before make().
// The cache tests share this helper, which puts the prefix before a target such as
// "server:n1:dev-1": the kind of target, its name and the device id.
QString cacheKey(const QString &target)
{
    return QString(kCachedCredentialsPrefix) + target;
}

} // namespace

class VpnConnect : public VpnFixture {};

TEST_F(VpnConnect, NodeConnectionStartsTheConfiguredTunnelThenProtectsIt)
{
    // These go into the store before make(). The old region is there only to show that connecting
    // to a node forgets it.
    store.values().insert(VpnSettingsService::kDnsPrimaryKey, QStringLiteral("9.9.9.9"));
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    store.values().insert(QString(kLastRegionSlugKey), QStringLiteral("old"));
    make();
    // Drops what the start-up left, so first() and mid() below see the attempt's own states and
    // calls. The firewall's record is not cleared, which is why one "set" is already expected
    // while the tunnel starts.
    published.clear();
    tunnel.calls.clear();
    // Holds the start open for 200 ms, so the test can look at the moment between launching the
    // tunnel and protecting it.
    tunnel.delays.insert(QStringLiteral("start"), 200ms);

    const auto done = start(notifier->connect(sampleServer(QStringLiteral("n1"))));
    ASSERT_FALSE(published.isEmpty());
    EXPECT_EQ(published.first().status(), VpnStatus::Connecting);
    EXPECT_EQ(published.first().server(), sampleServer(QStringLiteral("n1")));
    EXPECT_TRUE(published.first().currentIp().isEmpty());

    // While "start" runs, no rule is in place yet (the one set so far is the
    // start-up's removal: no tunnel ran).
    advance(100ms);
    EXPECT_EQ(tunnel.methods().mid(0, 3), QStringList({"initialize", "stop", "start"}));
    EXPECT_EQ(firewall.operations, QStringList {"set"});
    EXPECT_EQ(state().status(), VpnStatus::Connecting);

    advance(200ms);
    ASSERT_TRUE(*done);
    EXPECT_EQ(tunnel.lastArguments("initialize"),
              (QMap<QString, QString>{{"localizedDescription", "Talvik0"}, {"win32ServiceName", "Talvik0"}}));
    const QMap<QString, QString> startArgs = tunnel.lastArguments("start");
    EXPECT_EQ(startArgs.value("serverAddress"), QStringLiteral("203.0.113.5"));
    EXPECT_EQ(startArgs.value("providerBundleIdentifier"), QStringLiteral("com.Talvik.app.network-extension"));
    // Only the DNS entry differs from the default settings. The expected text comes from the same
    // builder, so this checks which credentials, key and settings reach it, not the format of the
    // text.
    const VpnSettings expectedSettings = VpnSettings().copyWith({.dnsPrimary = QStringLiteral("9.9.9.9")});
    EXPECT_EQ(startArgs.value("wgQuickConfig"),
              buildWgConfig(FakeVpnBackend::sampleCredentials("node-a"), kTestPrivateKey, expectedSettings));
    EXPECT_TRUE(tunnel.running);

    ASSERT_EQ(backend.credentialsCalls.size(), 1);
    EXPECT_EQ(backend.credentialsCalls[0].deviceId, QStringLiteral("dev-1"));
    EXPECT_EQ(backend.credentialsCalls[0].nodeId, QStringLiteral("n1"));

    // The remembered target is either a node or a region: storing the one removes the other.
    EXPECT_EQ(store.values().value(QString(kLastServerIdKey)), QStringLiteral("n1"));
    EXPECT_FALSE(store.values().contains(QString(kLastRegionSlugKey)));
    // The device id is part of the key, so credentials cached for dev-1 are not found for a device
    // registered later.
    EXPECT_TRUE(store.values().contains(cacheKey("server:n1:dev-1")));
    // The four are the kill switch itself and the allowances for the VPN, loopback and DHCP. Leak
    // protection would add three DNS rules.
    EXPECT_EQ(firewall.active.size(), 4); // kill switch on

    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().currentNodeId(), QStringLiteral("n1"));
    EXPECT_EQ(state().currentNodeName(), QStringLiteral("Server n1"));
    EXPECT_FALSE(state().region());
    EXPECT_EQ(state().currentIp(), QStringLiteral("198.51.100.7"));

    // The session timer runs.
    advance(2s);
    EXPECT_EQ(state().connectedDuration().count(), 2);
    EXPECT_EQ(state().bytesIn(), 1200);
}

TEST_F(VpnConnect, RegionConnectionReplacesANodeConnection)
{
    make();
    run(notifier->connect(sampleServer(QStringLiteral("n1"))));
    ASSERT_EQ(state().status(), VpnStatus::Connected);
    // Nothing in the region request says which node will serve it. node-b is known only from this
    // answer, so the node id and name expected below have to come from the credentials, not from
    // the caller.
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &) {
        return FakeVpnBackend::sampleCredentials(QStringLiteral("node-b"));
    };
    tunnel.calls.clear();
    published.clear();

    run(notifier->connectRegion(sampleRegion(QStringLiteral("de"))));
    EXPECT_EQ(published.first().status(), VpnStatus::Connecting);
    EXPECT_FALSE(published.first().server());
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(state().region(), sampleRegion(QStringLiteral("de")));
    EXPECT_FALSE(state().server());
    EXPECT_EQ(state().currentNodeId(), QStringLiteral("node-b"));
    EXPECT_EQ(state().currentNodeName(), QStringLiteral("Node node-b"));
    // The old tunnel is stopped before the new one starts.
    EXPECT_EQ(tunnel.methods().mid(0, 3), QStringList({"initialize", "stop", "start"}));
    const auto &call = backend.credentialsCalls.last();
    EXPECT_EQ(call.regionSlug, QStringLiteral("de"));
    EXPECT_EQ(call.excludeNodeId, std::nullopt);
    EXPECT_EQ(store.values().value(QString(kLastRegionSlugKey)), QStringLiteral("de"));
    EXPECT_FALSE(store.values().contains(QString(kLastServerIdKey)));
    // Cached under the region and not under node-b, since the region is what a later attempt asks
    // for.
    EXPECT_TRUE(store.values().contains(cacheKey("region:de:dev-1")));
}

TEST_F(VpnConnect, UnreachableBackendFallsBackToCachedCredentials)
{
    const WgCredentials cached = FakeVpnBackend::sampleCredentials(QStringLiteral("cached-node"))
                                     .copyWith({.endpoint = QStringLiteral("192.0.2.44:443")});
    const QString cachedText = QString::fromUtf8(QJsonDocument(cached.toJson()).toJson(QJsonDocument::Compact));
    store.values().insert(cacheKey("server:n1:dev-1"), cachedText);
    // The return type is spelled out because the lambda only throws; it would otherwise be deduced
    // as void and not fit the callback.
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
        throw FakeVpnBackend::unreachable();
    };
    make();

    run(notifier->connect(sampleServer(QStringLiteral("n1"))));
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(tunnel.lastArguments("start").value("serverAddress"), QStringLiteral("192.0.2.44"));
    EXPECT_EQ(store.values().value(cacheKey("server:n1:dev-1")), cachedText);

    // Nothing cached for another node: the network diagnosis is the message.
    run(notifier->connect(sampleServer(QStringLiteral("n2"))));
    EXPECT_EQ(state().status(), VpnStatus::Error);
    EXPECT_EQ(state().errorMessage(), QStringLiteral("network diagnosis"));
    EXPECT_EQ(state().server(), sampleServer(QStringLiteral("n2")));
    EXPECT_FALSE(tunnel.running);

    // A broken cache entry is no fallback either.
    store.values().insert(cacheKey("server:n3:dev-1"), QStringLiteral("{\"endpoint\": 5"));
    // The entry ends before its closing brace, so it does not parse. The attempt has to end in an
    // Error state, not in an exception or a half-read configuration.
    run(notifier->connect(sampleServer(QStringLiteral("n3"))));
    EXPECT_EQ(state().status(), VpnStatus::Error);
}

TEST_F(VpnConnect, UnknownDeviceIsRegisteredAgainOnce)
{
    // Only dev-1 is unknown and a newly registered id gets credentials, so this counts how often
    // the old id was tried.
    int answered404 = 0;
    backend.credentials = [&](const FakeVpnBackend::CredentialsCall &call) {
        if (call.deviceId == QLatin1String("dev-1")) {
            ++answered404;
            throw FakeVpnBackend::answered(404, R"({"error_code":"device_not_found"})");
        }
        return FakeVpnBackend::sampleCredentials(QStringLiteral("node-a"));
    };
    make();
    run(notifier->connectRegion(sampleRegion(QStringLiteral("de"))));

    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(answered404, 1);
    ASSERT_EQ(backend.registeredKeys.size(), 1);
    ASSERT_EQ(backend.credentialsCalls.size(), 2);
    EXPECT_EQ(backend.credentialsCalls[1].deviceId, QStringLiteral("dev-new-1"));
    EXPECT_EQ(store.values().value(QString(kDeviceIdKey)), QStringLiteral("dev-new-1"));
    const QString newKey = store.values().value(QString(kPrivateKeyKey));
    EXPECT_NE(newKey, kTestPrivateKey);
    // A key of 32 bytes in base64 has 44 characters: 11 groups of up to 3 bytes, 4 characters
    // each, with padding in the last.
    EXPECT_EQ(newKey.size(), 44);
    EXPECT_TRUE(tunnel.lastArguments("start").value("wgQuickConfig").contains("PrivateKey = " + newKey));

    // A second 404 after re-registering is not retried again.
    backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
        throw FakeVpnBackend::answered(404);
    };
    backend.credentialsCalls.clear();
    run(notifier->connect(sampleServer(QStringLiteral("n1"))));
    // Two requests again: the one answered with 404 and its single repeat. registeredKeys was not
    // cleared, so its 2 is one registration from each of the two attempts.
    EXPECT_EQ(backend.credentialsCalls.size(), 2);
    EXPECT_EQ(backend.registeredKeys.size(), 2);
    EXPECT_EQ(state().status(), VpnStatus::Error);
    EXPECT_EQ(state().errorMessage(), l10n().vpnErrorServerNotFound());
}

// Two attempts register at once and the first, superseded, hears back last:
// the stored device and key must still be the ones the second registered.
TEST_F(VpnConnect, SupersededAttemptKeepsNoRegistration)
{
    store.values().remove(QString(kDeviceIdKey));
    store.values().remove(QString(kPrivateKeyKey));
    // The first answer is due after 3 s. The second attempt begins at 0.5 s and hears back at
    // about 1.5 s, so the late answer arrives when the newer id and key are already stored and
    // must not overwrite them.
    backend.addDeviceDelays = {3s, 1s};
    make();
    const auto first = start(notifier->connect(sampleServer(QStringLiteral("n1"))));
    advance(500ms);
    const auto second = start(notifier->connect(sampleServer(QStringLiteral("n2"))));
    advance(10s);
    ASSERT_TRUE(*first && *second);

    EXPECT_EQ(state().status(), VpnStatus::Connected);
    ASSERT_EQ(backend.registeredKeys.size(), 2);
    EXPECT_EQ(store.values().value(QString(kDeviceIdKey)), QStringLiteral("dev-new-2"));
    // The store holds the private key, so its public half is derived to compare it with what the
    // second attempt sent. The id of one attempt stored beside the key of the other would fail
    // here.
    const std::optional<DeviceKeyPair> stored = deviceKeyPairFromStored(store.values().value(QString(kPrivateKeyKey)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->publicKey, backend.registeredKeys[1]);
    EXPECT_EQ(backend.credentialsCalls.last().deviceId, QStringLiteral("dev-new-2"));
}

// A registration cut off between its two writes (the client closing, the
// vault failing on one of them) must not leave an id without its key: the
// next attempt registers anew and connects.
TEST_F(VpnConnect, RegistrationCutOffBetweenItsWritesIsRepairedByTheNextAttempt)
{
    // Both writes are tried, so the test does not depend on their order. An id without a key is
    // not registered anew: the "no private key" row further down ends in "Private key not found".
    // So whichever write fails, the id must not stay behind alone.
    for (const QString &failing : {QString(kDeviceIdKey), QString(kPrivateKeyKey)}) {
        SCOPED_TRACE(failing.toStdString());
        // GoogleTest calls SetUp() once per test, so each round of the loop renews the fixture
        // itself.
        SetUp();
        store.values().remove(QString(kDeviceIdKey));
        store.values().remove(QString(kPrivateKeyKey));
        store.failNextWriteOf(failing);
        backend.registeredKeys.clear();
        make();
        run(notifier->connect(sampleServer(QStringLiteral("n1"))));
        EXPECT_NE(state().status(), VpnStatus::Connected);

        run(notifier->connect(sampleServer(QStringLiteral("n1"))));
        EXPECT_EQ(state().status(), VpnStatus::Connected);
        // One from each attempt: what the first left in the store does not count as a registered
        // device, although the backend had answered it.
        EXPECT_EQ(backend.registeredKeys.size(), 2);
    }
}

// The firewall rules and the remembered target are asked for together once
// the tunnel runs: a vault that cannot remember the target still fails the
// attempt, which takes its tunnel and its rules down again.
TEST_F(VpnConnect, TargetThatCannotBeRememberedFailsTheAttemptAndLeavesNothingRunning)
{
    make();
    store.failNextWriteOf(QString(kLastServerIdKey));
    run(notifier->connect(sampleServer(QStringLiteral("n1"))));
    EXPECT_EQ(state().status(), VpnStatus::Error);
    EXPECT_FALSE(tunnel.running);
    EXPECT_TRUE(firewall.active.isEmpty());
    EXPECT_FALSE(store.values().contains(QString(kLastServerIdKey)));
}

TEST_F(VpnConnect, DeviceRegistrationWithoutAnIdFailsInTheUsersLanguage)
{
    make();
    // Without a stored id an attempt has to register first, and the answer below holds a device
    // with no id in it. Nothing usable is stored from that, so the second language goes the same
    // way.
    store.values().remove(QString(kDeviceIdKey));
    for (const AppLanguage language : {AppLanguage::English, AppLanguage::Russian}) {
        detail::setCurrentLanguage(language);
        backend.addDeviceAnswer = QJsonObject {{"device", QJsonObject {}}};
        run(notifier->connect(sampleServer(QStringLiteral("n1"))));
        EXPECT_EQ(state().status(), VpnStatus::Error);
        // l10n() follows the current language, so the line holds in both rounds; the literal after
        // the loop pins the Russian text itself.
        EXPECT_EQ(state().errorMessage(), l10n().vpnErrorNoDeviceId());
    }
    detail::setCurrentLanguage(AppLanguage::English);
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("ru"))->vpnErrorNoDeviceId(),
              QStringLiteral("Сервер не зарегистрировал это устройство. Попробуйте ещё раз"));
}

TEST_F(VpnConnect, FailedAttemptsPublishTheirMessageAndTearDown)
{
    struct Case {
        const char *name;
        // Takes the fixture as an argument because the table is built once, before the loop, while
        // each row has to act on the state that the loop has just set up.
        std::function<void(VpnFixture &)> arrange;
        QString message;
    };
    const Case cases[] = {
        {"backend error text",
         [](VpnFixture &f) {
             f.backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
                 throw FakeVpnBackend::answered(503, R"({"error":"No node available"})");
             };
         },
         QStringLiteral("No node available")},
        {"session expired",
         [](VpnFixture &f) {
             f.backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
                 throw FakeVpnBackend::answered(401, R"({"error":"token_expired"})");
             };
         },
         l10n().vpnErrorSessionExpired()},
        {"malformed credentials",
         [](VpnFixture &f) {
             // The other fields are missing, so reading the credentials fails. The row's empty
             // message tells the loop to look only for the name of the missing key.
             f.backend.credentials = [](const FakeVpnBackend::CredentialsCall &) -> WgCredentials {
                 return WgCredentials::fromJson({{"endpoint", "x"}});
             };
         },
         QString()},
        {"no private key",
         [](VpnFixture &f) { f.store.values().remove(QString(kPrivateKeyKey)); },
         QStringLiteral("Private key not found")},
        {"unsafe DNS setting",
         [](VpnFixture &f) {
             // The line break would add a line of its own to the wg-quick text, here PostUp, whose
             // value wg-quick runs as a command. The setting has to be refused, not written into
             // the configuration.
             f.store.values().insert(VpnSettingsService::kDnsPrimaryKey, QStringLiteral("1.1.1.1\nPostUp = x"));
         },
         l10n().vpnErrorUnsafeDnsSetting()},
        {"unsafe credentials",
         [](VpnFixture &f) {
             // The same by way of the backend's answer: the line break would open another [Peer]
             // section.
             f.backend.credentials = [](const FakeVpnBackend::CredentialsCall &) {
                 return FakeVpnBackend::sampleCredentials("n").copyWith({.clientIp = "10.0.0.2\n[Peer]"});
             };
         },
         l10n().vpnErrorUnsafeCredentials()},
        {"start fails",
         [](VpnFixture &f) { f.tunnel.failingMethods << QStringLiteral("start"); },
         QStringLiteral("tunnel plug-in request failed: start")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        store.values().remove(QString(kKillSwitchKey));
        tunnel.failingMethods.clear();
        tunnel.running = false;
        backend.credentials = [](const FakeVpnBackend::CredentialsCall &) {
            return FakeVpnBackend::sampleCredentials(QStringLiteral("node-a"));
        };
        // Comes after the resets, which would undo it, and before make(), so that the notifier
        // starts with the row's change in place.
        c.arrange(*this);
        make();
        // Raised after make(), so it is up when the attempt begins. Rows that fail before a new
        // tunnel is started have to take this one down as well.
        tunnel.running = true; // a previous tunnel is up
        firewall.operations.clear();
        run(notifier->connect(sampleServer(QStringLiteral("n1"))));

        EXPECT_EQ(state().status(), VpnStatus::Error);
        if (c.message.isEmpty()) { // the read error's own text, naming the key
            EXPECT_TRUE(state().errorMessage().value_or(QString()).contains("server_pubkey"));
        } else {
            EXPECT_EQ(state().errorMessage(), c.message);
        }
        EXPECT_EQ(state().server(), sampleServer(QStringLiteral("n1")));
        EXPECT_FALSE(tunnel.running);
        EXPECT_EQ(firewall.operations, QStringList {"set"}); // kill switch off: all removed at once
        EXPECT_FALSE(store.values().contains(QString(kLastServerIdKey)));
        // Secrets never reach the message.
        EXPECT_FALSE(state().errorMessage().value_or(QString()).contains(kTestPrivateKey));
        notifier.reset();
        published.clear();
        store.values().clear();
    }
}

// Connecting elsewhere while connected keeps the running tunnel's rules in
// force through the switch; the new tunnel's set replaces them in one step.
TEST_F(VpnConnect, SwitchingWhileConnectedNeverLiftsTheRules)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    store.values().insert(QString(kLeakProtectionKey), QStringLiteral("1"));
    make();
    run(notifier->connect(sampleServer(QStringLiteral("n1"))));
    ASSERT_EQ(firewall.active.size(), 7);
    firewall.operations.clear();
    // Two switches must give exactly two operations, each with the full set of seven. Lifting the
    // rules in between would add an entry, the bare "set" that the failure tests expect when all
    // rules are removed.
    for (const char *node : {"n2", "n3"})
        run(notifier->connect(sampleServer(QString::fromLatin1(node))));
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    const QString all = "set Talvik-KillSwitch,Talvik-AllowVPN,Talvik-AllowLoopback,Talvik-AllowDHCP,"
                        "Talvik-BlockDNS-UDP,Talvik-BlockDNS-TCP,Talvik-BlockDNS-Allow";
    EXPECT_EQ(firewall.operations, QStringList({all, all}));
}

// Rules that cannot be put in force end the connection, whether the user
// switched a protection on while connected or connects anew: it is never
// shown as protected without them.
TEST_F(VpnConnect, RulesThatCannotBePutInForceEndTheConnection)
{
    make();
    run(notifier->connect(sampleServer(QStringLiteral("n1"))));
    ASSERT_EQ(state().status(), VpnStatus::Connected);
    // From here on no rule can be set. n1 connected with both protections off, so the failure
    // first matters when the kill switch is asked for.
    firewall.failing = true;
    talvik::waitFor(security.setKillSwitch(true));
    run(notifier->reapplySecurity());
    EXPECT_EQ(state().status(), VpnStatus::Error);
    EXPECT_EQ(state().errorMessage(), l10n().vpnErrorFirewall());
    EXPECT_FALSE(tunnel.running);

    run(notifier->connect(sampleServer(QStringLiteral("n2"))));
    EXPECT_EQ(state().status(), VpnStatus::Error);
    EXPECT_EQ(state().errorMessage(), l10n().vpnErrorFirewall());
    EXPECT_FALSE(tunnel.running);
}

TEST_F(VpnConnect, FailureWithKillSwitchOnKeepsTheRules)
{
    store.values().insert(QString(kKillSwitchKey), QStringLiteral("1"));
    make();
    run(notifier->connect(sampleServer(QStringLiteral("n1"))));
    ASSERT_EQ(firewall.active.size(), 4);
    tunnel.failingMethods << QStringLiteral("start");
    firewall.operations.clear();
    run(notifier->connect(sampleServer(QStringLiteral("n2"))));
    EXPECT_EQ(state().status(), VpnStatus::Error);
    // Nothing is lifted and nothing set again: with the kill switch on, a failed attempt leaves
    // the rules of n1 in force although no tunnel runs. With it off, the table above expects one
    // "set" that removes them.
    EXPECT_TRUE(firewall.operations.isEmpty());
    EXPECT_EQ(firewall.active.size(), 4);
    // A target is remembered only once its tunnel runs, so the failed n2 does not replace n1.
    EXPECT_EQ(store.values().value(QString(kLastServerIdKey)), QStringLiteral("n1"));
}

TEST(VpnErrorMessages, ExtractedFromTheFailure)
{
    // make_exception_ptr() stores the type its argument is declared with. Taking the failure by
    // auto keeps the exact type, which counts because some of the cases below are told apart by
    // type and not by text.
    const auto message = [](auto failure) { return VpnNotifier::_extractErrorMessage(std::make_exception_ptr(failure)); };
    const auto en = lookupAppLocalizations(QStringLiteral("en"));
    const auto ru = lookupAppLocalizations(QStringLiteral("ru"));
    EXPECT_EQ(en->vpnErrorSessionExpired(), QStringLiteral("Session expired. Please sign in again."));
    EXPECT_EQ(ru->vpnErrorSessionExpired(), QStringLiteral("Сессия истекла. Войдите снова."));
    EXPECT_EQ(en->vpnErrorServerNotFound(), QStringLiteral("Server not found."));
    EXPECT_EQ(ru->vpnErrorServerNotFound(), QStringLiteral("Сервер не найден."));
    EXPECT_EQ(en->vpnErrorNoConnection(), QStringLiteral("No connection to the server."));
    EXPECT_EQ(ru->vpnErrorNoConnection(), QStringLiteral("Нет соединения с сервером."));

    // 401 wins over a body; a body's "error" wins over 404; null "error" does not count.
    EXPECT_EQ(message(FakeVpnBackend::answered(401, R"({"error":"x"})")), l10n().vpnErrorSessionExpired());
    EXPECT_EQ(message(FakeVpnBackend::answered(404, R"({"error":"Region closed"})")), QStringLiteral("Region closed"));
    EXPECT_EQ(message(FakeVpnBackend::answered(404, R"({"error":null})")), l10n().vpnErrorServerNotFound());
    // Only a text is a message: any other "error" value gives the text the
    // failure would give without it, never an empty one.
    for (const char *body : {R"({"error":{"code":7}})", R"({"error":42})", R"({"error":""})", R"({"error":["x"]})"}) {
        SCOPED_TRACE(body);
        // For a 404 the fallback is the not-found text; for a 500 it is whatever the same status
        // gives without a body.
        EXPECT_EQ(message(FakeVpnBackend::answered(404, body)), l10n().vpnErrorServerNotFound());
        const QString other = message(FakeVpnBackend::answered(500, body));
        EXPECT_FALSE(other.isEmpty());
        EXPECT_EQ(other, message(FakeVpnBackend::answered(500)));
    }
    // A plain exception is judged by its text: a refused connection or a SocketException in it
    // counts as no connection.
    EXPECT_EQ(message(std::runtime_error("connect: connection refused")), l10n().vpnErrorNoConnection());
    EXPECT_EQ(message(std::runtime_error("SocketException: reset")), l10n().vpnErrorNoConnection());
    // Both "Exception: " markers are cut out and the outer spaces trimmed, which leaves "bad
    // thing".
    EXPECT_EQ(message(std::runtime_error("  Exception: bad thing Exception: ")), QStringLiteral("bad thing"));
    // What this computer lacks is said with how to get it.
    EXPECT_EQ(message(TunnelPluginUnavailable("cannot connect to /run/talvik/helper.sock")),
              l10n().helperNotRunning());
    EXPECT_EQ(
        en->helperNotRunning(),
        QStringLiteral(
            "The Talvik helper service is not running. Start it with: sudo systemctl start talvik-helper"));
    EXPECT_EQ(
        ru->helperNotRunning(),
        QStringLiteral(
            "Служба Talvik helper не запущена. Запустите её командой: sudo systemctl start talvik-helper"));
    // The type decides here, and the exception's own text is not shown. The same holds for
    // TunnelPluginUnavailable above: its "cannot connect" does not turn it into the no-connection
    // message.
    EXPECT_EQ(message(SecureStoreMissing("secure store read failed")), l10n().secureStoreMissing());
}
