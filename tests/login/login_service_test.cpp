#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "l10n/l10n.h"
#include "platform/deployment_settings.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/virtual_clock.h"
#include "platform/qt/event_loop_clock.h"
#include "services/auth_notifier.h"
#include "services/auth_service.h"
#include "services/network_probe.h"
#include "ui/login/login_view_model.h"
#include "ui/login/sign_in_steps.h"

#include "local_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

void spinUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(20'000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// The sign-in screen's model over the application's sign-in state, against a
// real talvik-service on loopback (only its address is reachable: the API
// host's own name is "localhost" on a dead port, the probe has no public
// pages). The screen's own waits run on a virtual clock.
class LoginAgainstLocalService : public ::testing::Test {
protected:
    static void SetUpTestSuite() { trustTestCertificateAuthority(); }

    LoginAgainstLocalService()
    {
        endpoints.load();
        endpoints.markWorking(service.namedBaseUrl());
        spinUntil([&] { return !auth.isRestoring(); });
    }

    static DeploymentSettings deploymentFor(const LocalService &service)
    {
        DeploymentSettings deployment = DeploymentSettings::compiledDefaults();
        deployment.apiHost = QStringLiteral("localhost");
        deployment.fallbackUrls = service.namedBaseUrl();
        return deployment;
    }

    // Requests a code for the address and waits for the answer.
    void requestCode(const QString &email)
    {
        model.typeEmail(email);
        model.sendCode();
        spinUntil([&] { return !model.busy(); });
    }

    void verify(const QString &code)
    {
        model.typeCode(code);
        model.verifyCode();
        spinUntil([&] { return !model.busy(); });
    }

    LocalService service;
    MemorySecureStore secure;
    MemoryPreferencesStore preferences;
    EventLoopClock networkClock;
    FakeTunnelPlugin tunnel;
    ApiEndpoints endpoints {preferences, deploymentFor(service)};
    ApiClient api {secure, preferences, endpoints, networkClock};
    NetworkProbe probe {endpoints, tunnel, networkClock, QStringList {}};
    AuthService authService {secure};
    AuthNotifier auth {authService, api, probe};
    VirtualClock screenClock;
    LoginViewModel model {std::make_unique<AuthNotifierSignInSteps>(auth), screenClock};
};

// The code the service mails is typed in, the computer becomes a device of
// the account, and the screen hands over to the main screen.
TEST_F(LoginAgainstLocalService, SignsInWithTheMailedCode)
{
    QSignalSpy home(&model, &LoginViewModel::goHome);

    const QString email = QStringLiteral("screen.user@example.test");
    requestCode(QStringLiteral("  ") + email + QStringLiteral(" "));
    ASSERT_TRUE(model.codeSent()) << model.error().toStdString();
    EXPECT_EQ(model.cooldown(), 60);

    verify(service.latestCode(email));
    ASSERT_TRUE(model.inStep2()) << model.error().toStdString();
    ASSERT_TRUE(auth.state().user().has_value());
    EXPECT_EQ(auth.state().user()->email(), email);
    EXPECT_TRUE(secure.values().contains(QStringLiteral("device_id")));

    screenClock.advance(8400ms);
    EXPECT_EQ(home.count(), 1);
}

// A wrong code: the message the sign-in state published, with a shake.
TEST_F(LoginAgainstLocalService, WrongCodeShowsThePublishedMessage)
{
    QSignalSpy shakes(&model, &LoginViewModel::shake);
    const QString email = QStringLiteral("wrong.code@example.test");
    requestCode(email);
    ASSERT_TRUE(model.codeSent());

    const QString right = service.latestCode(email);
    verify(right == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000"));
    EXPECT_FALSE(model.inStep2());
    EXPECT_FALSE(model.error().isEmpty());
    EXPECT_EQ(model.error(), auth.state().error().value_or(QString()));
    EXPECT_EQ(shakes.count(), 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    detail::setCurrentLanguage(AppLanguage::English);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
