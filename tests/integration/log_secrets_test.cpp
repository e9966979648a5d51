// The log file of a real sign-in and connection: with logging on, every
// subsystem's messages (and Qt's own, debug included) reach the file, and no
// token, private key, sign-in code or full e-mail address does.

#include "app/logging/log_writer.h"
#include "l10n/l10n.h"
#include "platform/fake/fake_adapter_stats.h"
#include "platform/fake/fake_firewall.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/qt/event_loop_clock.h"
#include "services/auth_notifier.h"
#include "services/auth_service.h"
#include "services/security_service.h"
#include "services/vpn_notifier.h"
#include "services/vpn_settings.h"

#include "local_backend.h"
#include "local_service.h"
#include "loopback_http.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// Joins the text of every .log file lying directly in the folder, so a search does not depend on
// which file a message went to. A file that cannot be opened is passed over silently, and a folder
// without logs gives an empty string, in which no secret would be found. The search for expected
// messages therefore has to stay beside the search for secrets.
QString readLogs(const QString &folder)
{
    QString all;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.log")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    return all;
}

class LogSecretsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { trustTestCertificateAuthority(); }

    void SetUp() override
    {
        stats.traffic = {4096, 1024};
        // Everything, Qt's own debug messages included.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        writer.install();
        writer.setEnabled(true);
    }
    // The filter rules belong to the whole process, so they are replaced here and do not outlive
    // the test.
    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }

    // Declaration order matters from here down: the writer needs the folder's path, stats the
    // clock, and local the service's address. Destruction runs the other way, so the writer is
    // gone before the folder is deleted.
    QTemporaryDir folder;
    LogWriter writer {folder.path()};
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

TEST_F(LogSecretsTest, SignInAndConnectionLeaveNoSecretInTheLog)
{
    const QString email = QStringLiteral("secret.person@example.test");
    AuthNotifier signIn(auth, *local.api, *local.probe);
    // Turns the event loop until restoring has ended, with no deadline of its own; the sign-in
    // starts only after that.
    while (signIn.isRestoring())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    test::waitFor(signIn.requestEmailCode(email));
    const QString code = service.latestCode(email);
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(test::waitFor(signIn.loginWithEmailCode(email, code)));

    // Switched on before connecting, as one of the log lines expected below reports the kill
    // switch as on.
    test::waitFor(security.setKillSwitch(true));
    VpnNotifier vpn({auth, *local.backend, tunnel, security, settings, stats, secure, clock});
    const QList<Region> regions = test::waitFor(local.api->getRegions());
    ASSERT_FALSE(regions.isEmpty());
    test::waitFor(vpn.connectRegion(regions.first()));
    ASSERT_EQ(vpn.state().status(), VpnStatus::Connected);
    const QString nodeId = vpn.state().currentNodeId();
    // The secrets are copied while the session exists, since the log is searched only after
    // logout.
    const std::optional<QString> accessToken = test::waitFor(secure.read(QStringLiteral("access_token")));
    const std::optional<QString> refreshToken = test::waitFor(secure.read(QStringLiteral("refresh_token")));
    const std::optional<QString> privateKey = test::waitFor(auth.privateKey());
    test::waitFor(vpn.disconnect());
    test::waitFor(signIn.logout());

    // Read this late because the expected lines include those about signing out and removing the
    // firewall rules.
    const QString log = readLogs(folder.path());
    // What users and support need is there.
    for (const QString &expected :
         {QStringLiteral("talvik.auth: Signed in as user"), QStringLiteral("talvik.auth: Signed out"),
          QStringLiteral("talvik.vpn: Connection attempt: region ") + regions.first().slug(),
          QStringLiteral("-> connected (region ") + regions.first().slug(), nodeId,
          QStringLiteral("talvik.firewall: Applying the firewall rules: kill switch on"),
          QStringLiteral("talvik.firewall: Removing the firewall rules")})
        EXPECT_TRUE(log.contains(expected)) << expected.toStdString() << "\n" << log.toStdString();

    // No secret is.
    ASSERT_TRUE(accessToken && refreshToken && privateKey);
    for (const QString &secret : {*accessToken, *refreshToken, *privateKey, code, email})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    // The part before the @ is also sought by itself: a line with secret.person@*** would pass the
    // search for the full address and fail here.
    EXPECT_FALSE(log.contains(QStringLiteral("secret.person")));
}

} // namespace

int main(int argc, char **argv)
{
    // The application object has to exist before the tests turn the event loop, and it outlives
    // them.
    QCoreApplication app(argc, argv);
    detail::setCurrentLanguage(AppLanguage::English);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
