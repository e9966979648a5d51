// The tunnel controller's network seam against a real talvik-service over
// TLS on loopback: device registration, credentials by node and by region,
// the public-IP lookup and the probes.

#include "services/vpn_backend.h"

#include "api/request_failure.h"
#include "l10n/l10n.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/qt/event_loop_clock.h"

#include "local_backend.h"
#include "local_service.h"
#include "loopback_http.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace talvik;

class VpnBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { trustTestCertificateAuthority(); }

    void SetUp() override
    {
        // Signed in (which registers one device), then a second device
        // registered the way the controller does it.
        const QString email = QStringLiteral("vpn@example.test");
        test::waitFor(local.api->requestEmailCode(email));
        const QJsonObject signInDevice {{"name", "LINUX Device"},
                                        {"platform", "linux"},
                                        {"pubkey", "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo="}};
        const QJsonObject answer
            = test::waitFor(local.api->verifyEmailCode(email, service.latestCode(email), signInDevice));
        test::waitFor(
            local.api->saveTokens(answer["access_token"].toString(), answer["refresh_token"].toString()));
        const QJsonObject device = test::waitFor(local.backend->addDevice(
            QStringLiteral("LINUX Device"), QStringLiteral("3p7bfXt9wbTTW2HC7OQ1Nz+DQ8hbeGdNrfx+FG+IK08=")));
        deviceId = device["device"].toObject()["id"].toString();
        ASSERT_FALSE(deviceId.isEmpty());
    }

    LocalService service;
    MemorySecureStore secure;
    MemoryPreferencesStore preferences;
    FakeTunnelPlugin tunnel;
    EventLoopClock clock;
    // The probes try a dead address first, then the service.
    const QStringList checkUrls {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()),
                                 service.healthUrl()};
    test::LocalBackend local {service, secure, preferences, tunnel, clock, checkUrls};
    QString deviceId;
};

TEST_F(VpnBackendTest, CredentialsForANodeAndForARegionAvoidingTheLostNode)
{
    const WgCredentials node
        = test::waitFor(local.backend->getCredentials(deviceId, QStringLiteral("nl-ams-1")));
    EXPECT_EQ(node.nodeId(), "nl-ams-1");
    EXPECT_EQ(node.endpoint(), "10.200.3.1:51820");
    EXPECT_FALSE(node.clientIp().isEmpty());

    // Region de-frankfurt has two online nodes: excluding either gives the other.
    for (const QString &excluded : {QStringLiteral("de-fra-1"), QStringLiteral("de-fra-2")}) {
        const WgCredentials region = test::waitFor(
            local.backend->getCredentialsForRegion(deviceId, QStringLiteral("de-frankfurt"), excluded));
        EXPECT_EQ(region.regionSlug(), "de-frankfurt");
        EXPECT_NE(region.nodeId(), excluded);
        EXPECT_TRUE(region.nodeId().startsWith("de-fra-"));
    }
    EXPECT_EQ(service.waitForRequestCount("GET", "/v1/credentials", 3), 3);

    // A device the service does not know: 404, which the controller answers
    // by registering again.
    try {
        test::waitFor(
            local.backend->getCredentials(QStringLiteral("no-such-device"), QStringLiteral("nl-ams-1")));
        FAIL() << "credentials for an unknown device";
    } catch (const RequestFailure &failure) {
        EXPECT_EQ(failure.status(), 404);
    }
}

TEST_F(VpnBackendTest, PublicAddressAndProbes)
{
    EXPECT_EQ(test::waitFor(local.backend->getCurrentIp()), "127.0.0.1");
    // The first probe address is dead, the second answers.
    EXPECT_TRUE(test::waitFor(local.backend->probeThroughTunnel()));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    detail::setCurrentLanguage(AppLanguage::English);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
