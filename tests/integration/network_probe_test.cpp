// Network diagnosis against listeners on loopback: a real talvik-service,
// plain check pages and ports where nothing listens.

#include "services/network_probe.h"

#include "api/api_endpoints.h"
#include "api/public_ip.h"
#include "api/request_failure.h"
#include "l10n/l10n.h"
#include "platform/deployment_settings.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/qt/event_loop_clock.h"

#include "local_service.h"
#include "loopback_http.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

class NetworkProbeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { trustTestCertificateAuthority(); }

    // Endpoints: the default (https://localhost/v1, nothing listens on 443)
    // and the given fallbacks; check pages as given.
    NetworkProbe &probe(const QStringList &fallbacks, const QStringList &checkPages)
    {
        DeploymentSettings deployment = DeploymentSettings::compiledDefaults();
        deployment.apiHost = QStringLiteral("localhost");
        deployment.fallbackUrls = fallbacks.join(QLatin1Char(','));
        endpoints = std::make_unique<ApiEndpoints>(preferences, deployment);
        networkProbe = std::make_unique<NetworkProbe>(
            *endpoints, tunnel, clock, checkPages, HttpOptions {.connectTimeout = 2s, .receiveTimeout = 2s});
        return *networkProbe;
    }

    static QString deadUrl(const char *path = "/v1")
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(closedPort()).arg(QLatin1String(path));
    }

    MemoryPreferencesStore preferences;
    FakeTunnelPlugin tunnel;
    EventLoopClock clock;
    std::unique_ptr<ApiEndpoints> endpoints;
    std::unique_ptr<NetworkProbe> networkProbe;
};

TEST_F(NetworkProbeTest, BackendAnsweringAnywhereIsOnline)
{
    LocalService service;
    CannedHttpServer checkPage(204);
    // The service answers /health; a second, dead endpoint before it is skipped.
    EXPECT_EQ(test::waitFor(probe({deadUrl(), service.ipBaseUrl()}, {checkPage.url()}).check()),
              NetworkStatus::Online);
    EXPECT_EQ(service.waitForRequestCount("GET", "/health", 1), 1);
    EXPECT_EQ(checkPage.requests, 0);

    // Any status is an answer.
    service.addFault({{"path", "/health"}, {"status", 500}});
    EXPECT_EQ(test::waitFor(probe({service.ipBaseUrl()}, {}).check()), NetworkStatus::Online);
}

TEST_F(NetworkProbeTest, WhereTheNetworkBreaks)
{
    struct Case {
        const char *name;
        bool internetAnswers;
        std::optional<QString> stage;
        bool stageFails;
        NetworkStatus expected;
    };
    const Case cases[] = {
        {"internet up", true, "disconnected", false, NetworkStatus::ApiUnreachable},
        {"tunnel connected", false, "connected", false, NetworkStatus::StaleTunnel},
        {"tunnel connecting", false, "connecting", false, NetworkStatus::StaleTunnel},
        {"tunnel down", false, "disconnected", false, NetworkStatus::Offline},
        {"no stage answer", false, std::nullopt, false, NetworkStatus::Offline},
        {"plug-in fails", false, "connected", true, NetworkStatus::Offline},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CannedHttpServer checkPage(204);
        const QStringList pages = c.internetAnswers ? QStringList {deadUrl("/generate_204"), checkPage.url()}
                                                    : QStringList {deadUrl("/generate_204")};
        tunnel.stageAnswer = c.stage;
        tunnel.failingMethods = c.stageFails ? QStringList {"stage"} : QStringList {};
        EXPECT_EQ(test::waitFor(probe({deadUrl()}, pages).check()), c.expected);
    }
}

TEST(NetworkErrors, OnlyFailuresWithoutAnAnswerAreNetworkErrors)
{
    const QByteArray get = "GET";
    const QString url = QStringLiteral("https://127.0.0.1/v1/me");
    EXPECT_TRUE(NetworkProbe::isNetworkError(RequestFailure(FailureKind::ConnectionTimeout, get, url)));
    EXPECT_TRUE(NetworkProbe::isNetworkError(RequestFailure(FailureKind::ReceiveTimeout, get, url)));
    EXPECT_TRUE(NetworkProbe::isNetworkError(RequestFailure(FailureKind::ConnectionError, get, url)));
    EXPECT_TRUE(NetworkProbe::isNetworkError(RequestFailure(FailureKind::Other, get, url)));
    EXPECT_FALSE(NetworkProbe::isNetworkError(RequestFailure(FailureKind::Cancelled, get, url)));
    EXPECT_FALSE(NetworkProbe::isNetworkError(RequestFailure(FailureKind::BadCertificate, get, url)));
    EXPECT_FALSE(NetworkProbe::isNetworkError(RequestFailure::badResponse(get, url, 503, "{}")));
    EXPECT_TRUE(NetworkProbe::isNetworkError(std::runtime_error("read failed: Connection reset by peer")));
    EXPECT_FALSE(NetworkProbe::isNetworkError(std::runtime_error("connection reset")));
}

TEST_F(NetworkProbeTest, ExplainKeepsTheServersOwnMessageForAnAnswer)
{
    NetworkProbe &p = probe({deadUrl()}, {});
    const auto answered = std::make_exception_ptr(RequestFailure::badResponse("POST", "u", 503, "{}"));
    EXPECT_EQ(test::waitFor(p.explain(answered, "Code expired")), "Code expired");

    detail::setCurrentLanguage(AppLanguage::Russian);
    const auto unreachable
        = std::make_exception_ptr(RequestFailure(FailureKind::ConnectionError, "POST", "u"));
    EXPECT_EQ(test::waitFor(p.explain(unreachable, "Code expired")),
              "Нет интернета. Проверьте подключение к сети");
    detail::setCurrentLanguage(AppLanguage::English);
    EXPECT_EQ(
        NetworkProbe::describe(NetworkStatus::ApiUnreachable),
        "Internet works, but the Talvik server is unreachable from your network. Trying backup addresses");
}

TEST(NetworkProbeUrls, HealthReplacesTheBasePath)
{
    EXPECT_EQ(NetworkProbe::healthUrl("https://10.0.0.1:8443/v1").toString(), "https://10.0.0.1:8443/health");
    EXPECT_EQ(NetworkProbe::healthUrl("https://api.talvik.app/v1?x=1").toString(),
              "https://api.talvik.app/health");
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    detail::setCurrentLanguage(AppLanguage::English);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Thread ids of the network access managers' threads in this process.
static QStringList networkThreadIds()
{
    QStringList ids;
    const QStringList tasks
        = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("QNetworkAccessM"))
            ids.append(task);
    }
    return ids;
}

static int networkThreads()
{
    return int(networkThreadIds().size());
}

// A probe proves that the tunnel carries traffic only on a connection it
// opened itself: even against a server that would keep it open, the client
// closes each probe's connection, so the next probe connects again. The
// probes share one manager and its thread.
TEST_F(NetworkProbeTest, EveryProbeOpensItsOwnConnectionOnOneNetworkThread)
{
    CannedHttpServer page(204);
    page.keepConnectionsOpen();
    NetworkProbe &p = probe({}, {});
    const QStringList before = networkThreadIds();

    EXPECT_TRUE(test::waitFor(p.reachable(QUrl(page.url()))));
    test::spinUntil([&] { return page.disconnections >= 1; }, std::chrono::seconds(5));
    EXPECT_EQ(page.disconnections, 1);
    const QStringList firstProbe = networkThreadIds();

    EXPECT_TRUE(test::waitFor(p.reachable(QUrl(page.url()))));
    EXPECT_EQ(page.requests, 2);
    EXPECT_EQ(page.connections, 2);
    EXPECT_EQ(firstProbe.size(), before.size() + 1);
    EXPECT_EQ(networkThreadIds(), firstProbe);
}

// A process that ends while a probe or an address lookup waits abandons
// their coroutines, which are then never freed; their network threads must go
// with the objects that started them, or they run into the process's exit.
TEST_F(NetworkProbeTest, RequestsLeftWaitingAtShutdownLeaveNoNetworkThreadBehind)
{
    // Accepts connections and never answers: the requests stay in flight.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort());
    const int before = networkThreads();
    auto lookupOwner = std::make_unique<QObject>();
    {
        QCoro::Task<bool> probing = probe({}, {}).reachable(QUrl(url));
        QCoro::Task<QString> lookup = getCurrentIp(clock, *lookupOwner, url);
        test::spinUntil([&] { return networkThreads() >= before + 2; }, std::chrono::seconds(5));
        ASSERT_EQ(networkThreads(), before + 2);
    }
    networkProbe.reset();
    lookupOwner.reset();
    // A joined thread leaves the process's task list a moment later.
    const QDeadlineTimer deadline(2000);
    while (networkThreads() > before && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_EQ(networkThreads(), before);
}
