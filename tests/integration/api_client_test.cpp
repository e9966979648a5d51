// The HTTP pipeline against a real talvik-service over TLS on loopback.

#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "api/http_client.h"
#include "api/request_failure.h"
#include "api/tls_trust.h"
#include "l10n/l10n.h"
#include "models/record_lists.h"
#include "platform/deployment_settings.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/qt/event_loop_clock.h"

#include "local_service.h"
#include "loopback_http.h"
#include "wait_for.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

std::optional<RequestFailure> failureOf(QCoro::Task<ApiResponse> &&task)
{
    try {
        test::waitFor(std::move(task));
    } catch (const RequestFailure &failure) {
        return failure;
    }
    return std::nullopt;
}

ApiRequest get(const QString &path)
{
    ApiRequest request;
    request.path = path;
    return request;
}

ApiRequest post(const QString &path, const QJsonObject &body = {})
{
    ApiRequest request;
    request.method = "POST";
    request.path = path;
    request.body = body;
    return request;
}

// Passes every TCP connection made to it on to a port on loopback, and counts
// them (how many connections a client opened, whatever it sent over them) and
// the client's sends.
class CountingRelay : public QTcpServer {
public:
    explicit CountingRelay(int targetPort)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this, targetPort] {
            while (QTcpSocket *client = nextPendingConnection()) {
                ++connections;
                auto *target = new QTcpSocket(client);
                target->connectToHost(QHostAddress::LocalHost, quint16(targetPort));
                connect(client, &QTcpSocket::readyRead, target, [this, client, target] {
                    ++clientSends;
                    target->write(client->readAll());
                });
                connect(target, &QTcpSocket::readyRead, client, [client, target] { client->write(target->readAll()); });
                connect(client, &QTcpSocket::disconnected, target, &QTcpSocket::disconnectFromHost);
                connect(target, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
    }

    QString baseUrl() const { return QStringLiteral("https://localhost:%1/v1").arg(serverPort()); }

    int connections = 0;
    int clientSends = 0;
};

} // namespace

class ApiClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { trustTestCertificateAuthority(); }

    // The API host is "localhost"; its default base URL (port 443) is dead,
    // the fallback URLs given here lead to the service. The first of them is
    // made the active endpoint, as if an earlier run had failed over to it.
    void makeClient(const QStringList &fallbackUrls, HttpOptions options = {})
    {
        DeploymentSettings deployment = DeploymentSettings::compiledDefaults();
        deployment.apiHost = QStringLiteral("localhost");
        deployment.fallbackUrls = fallbackUrls.join(QLatin1Char(','));
        endpoints = std::make_unique<ApiEndpoints>(preferences, deployment);
        endpoints->load();
        endpoints->markWorking(fallbackUrls.first());
        client = std::make_unique<ApiClient>(secure, preferences, *endpoints, clock, options);
        client->start();
    }

    // Signs in through the pipeline and stores the tokens.
    void signIn(const QString &email = QStringLiteral("alice@example.test"))
    {
        test::waitFor(client->send(post("/auth/email/request", {{"email", email}})));
        const ApiResponse answer = test::waitFor(client->send(
            post("/auth/email/verify", {{"email", email}, {"code", service->latestCode(email)}})));
        const QJsonObject body = answer.object();
        test::waitFor(client->saveTokens(body["access_token"].toString(), body["refresh_token"].toString()));
    }

    QString stored(QLatin1String key) { return secure.values().value(key); }

    MemorySecureStore secure;
    MemoryPreferencesStore preferences;
    EventLoopClock clock;
    std::unique_ptr<LocalService> service = std::make_unique<LocalService>();
    std::unique_ptr<ApiEndpoints> endpoints;
    std::unique_ptr<ApiClient> client;
};

TEST_F(ApiClientTest, SignedInRequestsCarryTheTokenAndTheLanguage)
{
    makeClient({service->ipBaseUrl()});
    signIn();
    const ApiResponse me = test::waitFor(client->send(get("/me")));
    EXPECT_EQ(me.object()["email"].toString(), "alice@example.test");

    // The service answers errors in the language of X-App-Language.
    detail::setCurrentLanguage(AppLanguage::Russian);
    auto failure = failureOf(
        client->send(post("/auth/email/verify", {{"email", "alice@example.test"}, {"code", "000000"}})));
    detail::setCurrentLanguage(AppLanguage::English);
    ASSERT_TRUE(failure && failure->hasResponse());
    const QString error = QJsonDocument::fromJson(failure->body()).object()["error"].toString();
    EXPECT_TRUE(error.contains(QRegularExpression("[а-яА-Я]"))) << error.toStdString();
}

TEST_F(ApiClientTest, ServerEndpointListJoinsTheRegistryAndIsKept)
{
    makeClient({service->ipBaseUrl()});
    test::waitFor(client->refreshEndpoints());
    // service/config/dev.json hands out one endpoint.
    EXPECT_TRUE(endpoints->urls().contains("https://127.0.0.1:8443/v1"));
    EXPECT_EQ(preferences.stringList("api_endpoints_v1"),
              std::optional<QStringList>(QStringList {"https://127.0.0.1:8443/v1"}));
    EXPECT_EQ(client->baseUrl(), service->ipBaseUrl());
}

// The client opens its connection when it starts; the first request takes
// it, and the endpoint list, asked for once that request has ended, goes over
// it too, instead of racing the first request for a connection of its own.
TEST_F(ApiClientTest, FirstRequestAndEndpointListShareTheConnectionOpenedAtTheStart)
{
    CountingRelay relay(service->port());
    makeClient({relay.baseUrl()});
    // The client's second flight of the handshake ends it on the client's side.
    ASSERT_TRUE(test::spinUntil([&] { return relay.connections == 1 && relay.clientSends >= 2; }));
    EXPECT_FALSE(test::spinUntil([&] { return service->requestCount("GET", "/v1/endpoints") > 0; }, 200ms))
        << "the endpoint list was asked for before any request";

    EXPECT_EQ(test::waitFor(client->send(post("/auth/email/request", {{"email", "alice@example.test"}}))).status, 200);
    ASSERT_TRUE(test::spinUntil([&] { return endpoints->urls().contains("https://127.0.0.1:8443/v1"); }));
    EXPECT_EQ(relay.connections, 1);
    EXPECT_EQ(service->requestCount("GET", "/v1/endpoints"), 1);
}

// TLS starts on a worker thread while the client is made, and trusts the
// development CA there. Whatever opens a connection waits for it: a request
// made at once is answered, and the connection opened at the start is the
// one the first request uses (not one whose handshake failed).
class TlsStartTest : public ApiClientTest {
protected:
    static void SetUpTestSuite() {} // the start under test trusts the CA

    static void startTls()
    {
        startTlsInBackground(QDir(LocalService::certificateDirectory()).filePath(QStringLiteral("ca.crt")), "test");
    }
};

TEST_F(TlsStartTest, ARequestMadeAtOnceTrustsTheCaAddedInTheBackground)
{
    startTls();
    makeClient({service->namedBaseUrl()});
    EXPECT_EQ(test::waitFor(client->send(post("/auth/email/request", {{"email", "alice@example.test"}}))).status, 200);
}

TEST_F(TlsStartTest, TheConnectionOpenedAtTheStartTrustsTheCaAddedInTheBackground)
{
    CountingRelay relay(service->port());
    startTls();
    makeClient({relay.baseUrl()});
    ASSERT_TRUE(test::spinUntil([&] { return relay.connections == 1 && relay.clientSends >= 2; }));
    EXPECT_EQ(test::waitFor(client->send(post("/auth/email/request", {{"email", "alice@example.test"}}))).status, 200);
    EXPECT_EQ(relay.connections, 1);
}

TEST_F(ApiClientTest, UnauthorizedOnSignInPathsPassesStraightThrough)
{
    makeClient({service->ipBaseUrl()});
    signIn();
    service->addFault({{"method", "POST"}, {"path", "/v1/auth/email/verify"}, {"status", 401}});
    const auto failure
        = failureOf(client->send(post("/auth/email/verify", {{"email", "a@b.test"}, {"code", "123456"}})));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status(), 401);
    EXPECT_EQ(service->requestCount("POST", "/v1/auth/refresh"), 0);
    EXPECT_FALSE(stored(kAccessTokenKey).isEmpty());
}

TEST_F(ApiClientTest, ConcurrentRefusedTokensShareOneRefreshAndEachRequestIsRepeated)
{
    makeClient({service->ipBaseUrl()});
    signIn();
    const QString oldRefresh = stored(kRefreshTokenKey);
    secure.values().insert(kAccessTokenKey, "stale-access-token");

    auto first = client->send(get("/me"));
    auto second = client->send(get("/me"));
    auto third = client->send(get("/me"));
    for (auto *task : {&first, &second, &third})
        EXPECT_EQ(test::waitFor(std::move(*task)).object()["email"].toString(), "alice@example.test");

    EXPECT_EQ(service->waitForRequestCount("GET", "/v1/me", 6), 6);
    EXPECT_EQ(service->waitForRequestCount("POST", "/v1/auth/refresh", 1), 1);
    EXPECT_NE(stored(kAccessTokenKey), "stale-access-token");
    EXPECT_NE(stored(kRefreshTokenKey), oldRefresh); // the service rotates it
}

TEST_F(ApiClientTest, RefreshAnswerWithoutRefreshTokenReplacesOnlyTheAccessToken)
{
    makeClient({service->ipBaseUrl()});
    signIn();
    const QString refresh = stored(kRefreshTokenKey);
    secure.values().insert(kAccessTokenKey, "stale-access-token");
    service->addFault({{"method", "POST"},
                       {"path", "/v1/auth/refresh"},
                       {"status", 200},
                       {"body", QJsonObject {{"access_token", "issued-without-refresh"}}},
                       {"times", 1}});

    // The repeat with the (invented) new token is refused again: the caller
    // gets its 401, and nothing refreshes a second time.
    const auto failure = failureOf(client->send(get("/me")));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status(), 401);
    EXPECT_EQ(stored(kAccessTokenKey), "issued-without-refresh");
    EXPECT_EQ(stored(kRefreshTokenKey), refresh);
    EXPECT_EQ(service->waitForRequestCount("GET", "/v1/me", 2), 2);
    EXPECT_EQ(service->waitForRequestCount("POST", "/v1/auth/refresh", 1), 1);
}

TEST_F(ApiClientTest, RefusedRefreshEndsTheSessionButAServerErrorKeepsIt)
{
    struct Case {
        int refreshStatus;
        bool sessionEnds;
    };
    for (const Case c : {Case {403, true}, Case {401, true}, Case {502, false}, Case {500, false}}) {
        SCOPED_TRACE(c.refreshStatus);
        service = std::make_unique<LocalService>();
        makeClient({service->ipBaseUrl()});
        signIn();
        secure.values().insert(kAccessTokenKey, "stale-access-token");
        secure.values().insert(kCachedUserKey, "{}");
        service->addFault({{"method", "POST"}, {"path", "/v1/auth/refresh"}, {"status", c.refreshStatus}});
        int expiredCalls = 0;
        client->onSessionExpired = [&] { ++expiredCalls; };

        const auto failure = failureOf(client->send(get("/me")));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->status(), 401);
        // What tells the caller that the session was not refused.
        EXPECT_EQ(failure->refreshUnavailable(), !c.sessionEnds);
        EXPECT_EQ(expiredCalls, c.sessionEnds ? 1 : 0);
        EXPECT_EQ(secure.values().contains(kAccessTokenKey), !c.sessionEnds);
        EXPECT_EQ(secure.values().contains(kRefreshTokenKey), !c.sessionEnds);
        EXPECT_EQ(secure.values().contains(kCachedUserKey), !c.sessionEnds);
    }
}

TEST_F(ApiClientTest, RefusedRefreshEndsTheSessionEvenWhenTheVaultCannotRemoveTheTokens)
{
    makeClient({service->ipBaseUrl()});
    signIn();
    secure.values().insert(kAccessTokenKey, "stale-access-token");
    service->addFault({{"method", "POST"}, {"path", "/v1/auth/refresh"}, {"status", 401}});
    int expiredCalls = 0;
    client->onSessionExpired = [&] { ++expiredCalls; };
    secure.setFailingRemovals(true);

    const auto failure = failureOf(client->send(get("/me")));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status(), 401);
    EXPECT_FALSE(failure->refreshUnavailable());
    EXPECT_EQ(expiredCalls, 1);
}

TEST_F(ApiClientTest, ReceiveTimeOutRetriesAGetButNeverAPost)
{
    // A retry always waits 1 s first, so the time taken tells whether one
    // happened; the answers are held back far longer than the receive time-out.
    makeClient({service->ipBaseUrl()}, HttpOptions {.connectTimeout = 2s, .receiveTimeout = 300ms});
    service->addFault({{"method", "GET"}, {"path", "/v1/version"}, {"delay_ms", 5000}, {"times", 1}});
    ApiRequest version = get("/version");
    version.query = {{"platform", "windows"}};
    auto started = clock.monotonicNow();
    EXPECT_EQ(test::waitFor(client->send(version)).status, 200);
    EXPECT_GE(clock.monotonicNow() - started, 1s);

    service->addFault(
        {{"method", "POST"}, {"path", "/v1/auth/email/request"}, {"delay_ms", 5000}, {"times", 1}});
    started = clock.monotonicNow();
    const auto failure
        = failureOf(client->send(post("/auth/email/request", {{"email", "bob@example.test"}})));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FailureKind::ReceiveTimeout);
    EXPECT_LT(clock.monotonicNow() - started, 1s);
}

TEST_F(ApiClientTest, FailOverMakesTheAnsweringEndpointActiveAndPersistsIt)
{
    const QString dead = QStringLiteral("https://127.0.0.1:%1/v1").arg(closedPort());
    makeClient({dead, service->ipBaseUrl()});
    ASSERT_EQ(client->baseUrl(), dead);

    const auto started = clock.monotonicNow();
    ApiRequest version = get("/version");
    version.query = {{"platform", "windows"}};
    EXPECT_EQ(test::waitFor(client->send(version)).status, 200);
    // Two more tries on the dead endpoint after 1 s and 2 s, then the others.
    EXPECT_GE(clock.monotonicNow() - started, 3s);
    EXPECT_EQ(client->baseUrl(), service->ipBaseUrl());
    EXPECT_EQ(preferences.string("api_endpoint_active_v1"), std::optional<QString>(service->ipBaseUrl()));

    // The next request goes there directly.
    const auto again = clock.monotonicNow();
    test::waitFor(client->send(version));
    EXPECT_LT(clock.monotonicNow() - again, 1s);
    EXPECT_EQ(service->waitForRequestCount("GET", "/v1/version", 2), 2);
}

TEST_F(ApiClientTest, CertificateRuleForIpEndpoints)
{
    struct Case {
        const char *certificate;
        bool accepted;
    };
    // name-only: trusted and naming the API host, but not the address: accepted.
    for (const Case c : {Case {"name-only", true}, Case {"wrong-name", false}, Case {"expired", false},
                         Case {"untrusted", false}}) {
        SCOPED_TRACE(c.certificate);
        service = std::make_unique<LocalService>(LocalService::Options {.certificate = c.certificate});
        makeClient({service->ipBaseUrl()});
        ApiRequest version = get("/version");
        version.query = {{"platform", "windows"}};
        version.noFailover = true;
        const auto failure = failureOf(client->send(version));
        if (c.accepted) {
            EXPECT_FALSE(failure) << failure->what();
        } else {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->kind(), FailureKind::BadCertificate) << failure->what();
        }
    }
}

TEST_F(ApiClientTest, NamedEndpointIsVerifiedByItsNameAlone)
{
    service = std::make_unique<LocalService>(LocalService::Options {.certificate = "name-only"});
    makeClient({service->namedBaseUrl()});
    EXPECT_EQ(test::waitFor(client->send(get("/endpoints"))).status, 200);

    service = std::make_unique<LocalService>(LocalService::Options {.certificate = "wrong-name"});
    makeClient({service->namedBaseUrl()});
    ApiRequest request = get("/endpoints");
    request.noFailover = true;
    const auto failure = failureOf(client->send(request));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FailureKind::BadCertificate);
}

TEST_F(ApiClientTest, HostHeaderOnlyForIpEndpoints)
{
    CannedHttpServer ipRecorder;
    makeClient({QStringLiteral("http://127.0.0.1:%1/v1").arg(ipRecorder.serverPort())});
    test::waitFor(client->send(get("/endpoints")));
    EXPECT_EQ(ipRecorder.header("Host"), "localhost");
    EXPECT_EQ(ipRecorder.header("X-App-Language"), "en");

    // A copy of a request that had the header loses it on a named endpoint.
    CannedHttpServer namedRecorder;
    makeClient({QStringLiteral("http://localhost:%1/v1").arg(namedRecorder.serverPort())});
    ApiRequest request = get("/endpoints");
    request.headers.insert("Host", "localhost");
    test::waitFor(client->send(request));
    EXPECT_EQ(namedRecorder.header("Host"),
              QStringLiteral("localhost:%1").arg(namedRecorder.serverPort()).toUtf8());
}

// A request left waiting when its network access manager goes away (a state
// container destroyed with requests in flight) ends as cancelled instead of
// reading the destroyed reply.
TEST(HttpClientShutdown, RequestOutlivingItsNetworkAccessManagerEndsCancelled)
{
    QTcpServer silent; // accepts the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    EventLoopClock clock;
    auto network = std::make_unique<QNetworkAccessManager>();
    HttpClient http(*network, clock, QStringLiteral("localhost"), HttpOptions {});
    ApiRequest request = get("/version");
    request.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());

    QCoro::Task<ApiResponse> task = http.send(request);
    QTimer::singleShot(200ms, [&network] { network.reset(); });
    const auto failure = failureOf(std::move(task));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FailureKind::Cancelled);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    detail::setCurrentLanguage(AppLanguage::English);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
