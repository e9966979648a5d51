// The tunnel controller end to end with the real backend client against a
// real talvik-service over TLS on loopback: signed in through the sign-in
// state, connected to a region, disconnected. The tunnel plug-in, firewall and
// adapter counters are doubles here; the real ones run in the end-to-end
// scenarios of the network test bed.

#include "services/vpn_notifier.h"

#include "l10n/l10n.h"
#include "models/wg_credentials.h"
#include "platform/fake/fake_adapter_stats.h"
#include "platform/fake/fake_firewall.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/qt/event_loop_clock.h"
#include "services/auth_notifier.h"
#include "services/auth_service.h"
#include "services/security_service.h"
#include "services/vpn_backend.h"
#include "services/vpn_settings.h"

#include "local_backend.h"
#include "local_service.h"
#include "loopback_http.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

class VpnNotifierTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { trustTestCertificateAuthority(); }

    void SetUp() override
    {
        // Traffic from the first pass on: the confirmation ends at once.
        stats.traffic = {4096, 1024};
    }

    LocalService service;
    MemorySecureStore secure;
    MemoryPreferencesStore preferences;
    FakeTunnelPlugin tunnel;
    FakeFirewall firewall;
    EventLoopClock clock;
    FakeAdapterStats stats {clock};
    AuthService auth {secure};
    VpnSettingsService settings {secure};
    SecurityService security {secure, firewall};
    test::LocalBackend local {service, secure, preferences, tunnel, clock, {service.healthUrl()}};
};

TEST_F(VpnNotifierTest, SignInConnectToARegionAndDisconnect)
{
    // Signed in with the mailed code, which makes this computer a device.
    AuthNotifier signIn(auth, *local.api, *local.probe);
    while (signIn.isRestoring())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    test::waitFor(signIn.requestEmailCode(QStringLiteral("tunnel@example.test")));
    const QString code = service.latestCode(QStringLiteral("tunnel@example.test"));
    ASSERT_TRUE(test::waitFor(signIn.loginWithEmailCode(QStringLiteral("tunnel@example.test"), code)));
    const std::optional<QString> deviceId = test::waitFor(auth.deviceId());
    ASSERT_TRUE(deviceId && !deviceId->isEmpty());

    VpnNotifier vpn({auth, *local.backend, tunnel, security, settings, stats, secure, clock});
    const QList<Region> regions = test::waitFor(local.api->getRegions());
    const auto frankfurt = std::find_if(regions.begin(), regions.end(),
                                        [](const Region &r) { return r.slug() == "de-frankfurt"; });
    ASSERT_NE(frankfurt, regions.end());
    test::waitFor(vpn.connectRegion(*frankfurt));

    // Connected to one of the region's nodes, as the service chose it.
    const VpnState connected = vpn.state();
    ASSERT_EQ(connected.status(), VpnStatus::Connected);
    EXPECT_TRUE(connected.currentNodeId().startsWith("de-fra-")) << connected.currentNodeId().toStdString();
    EXPECT_TRUE(connected.currentNodeName().startsWith("Frankfurt #"));
    ASSERT_TRUE(connected.region());
    EXPECT_EQ(connected.region()->slug(), "de-frankfurt");
    // The service logs a request after answering it: wait for the line.
    EXPECT_EQ(service.waitForRequestCount("GET", "/v1/credentials", 1), 1);

    // The plug-in got the node's configuration with this device's key.
    const QString config = tunnel.lastArguments("start").value("wgQuickConfig");
    const std::optional<QString> privateKey = test::waitFor(auth.privateKey());
    ASSERT_TRUE(privateKey);
    EXPECT_TRUE(config.contains("PrivateKey = " + *privateKey));

    // The credentials are cached under the region and device, naming the node.
    const std::optional<QString> cached
        = test::waitFor(secure.read(QString(kCachedCredentialsPrefix) + "region:de-frankfurt:" + *deviceId));
    ASSERT_TRUE(cached);
    const WgCredentials credentials
        = WgCredentials::fromJson(QJsonDocument::fromJson(cached->toUtf8()).object());
    EXPECT_EQ(credentials.nodeId(), connected.currentNodeId());
    EXPECT_TRUE(config.contains("Endpoint = " + credentials.endpoint()));
    EXPECT_EQ(test::waitFor(secure.read(QString(kLastRegionSlugKey))), "de-frankfurt");

    test::waitFor(vpn.disconnect());
    EXPECT_EQ(vpn.state().status(), VpnStatus::Disconnected);
    EXPECT_GT(tunnel.methods().lastIndexOf("stop"), tunnel.methods().lastIndexOf("start"));
    EXPECT_TRUE(firewall.active.isEmpty());
    EXPECT_FALSE(test::waitFor(secure.read(QString(kLastRegionSlugKey))));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    detail::setCurrentLanguage(AppLanguage::English);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
