// Backend operations against canned answers on loopback: how answers are
// read, what is kept locally, and what never fails.

#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "api/request_failure.h"
#include "l10n/l10n.h"
#include "models/model_error.h"
#include "models/record_lists.h"
#include "platform/deployment_settings.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/virtual_clock.h"

#include "loopback_http.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace talvik;

// Tests build their client through clientFor or by hand on the same in-memory stores, so a later
// client in one test sees what an earlier one left there.
class BackendOperationsTest : public ::testing::Test {
protected:
    // A client whose only endpoint is the canned server.
    ApiClient &clientFor(const CannedHttpServer &server)
    {
        DeploymentSettings deployment = DeploymentSettings::compiledDefaults();
        deployment.apiHost = QStringLiteral("localhost");
        deployment.fallbackUrls = server.url("/v1");
        // Each call replaces the endpoints and the client, so a reference returned by an earlier
        // call must not be used afterwards.
        endpoints = std::make_unique<ApiEndpoints>(preferences, deployment);
        endpoints->load();
        endpoints->markWorking(server.url("/v1"));
        client = std::make_unique<ApiClient>(secure, preferences, *endpoints, clock);
        return *client;
    }

    MemorySecureStore secure;
    MemoryPreferencesStore preferences;
    VirtualClock clock;
    std::unique_ptr<ApiEndpoints> endpoints;
    // Declared last, so it is destroyed before the stores, clock and endpoints that were passed to
    // its constructor.
    std::unique_ptr<ApiClient> client;
};

TEST_F(BackendOperationsTest, CodeRequestGivesTheCoolDownCutOrSixty)
{
    struct Case {
        QByteArray answer;
        int cooldown;
    };
    // A missing field and an explicit null both give the default of 60; 30.9 gives 30, so the
    // fraction is dropped, not rounded up to 31.
    for (const Case &c : {Case {"{}", 60}, Case {R"({"cooldown_seconds": null})", 60},
             Case {R"({"cooldown_seconds": 30.9})", 30}}) {
        SCOPED_TRACE(c.answer.toStdString());
        CannedHttpServer server(200, c.answer);
        EXPECT_EQ(test::waitFor(clientFor(server).requestEmailCode("a@b.test")), c.cooldown);
        // The space after the path is part of the check: a longer path or an added query would not
        // match.
        EXPECT_TRUE(server.received.startsWith("POST /v1/auth/email/request "));
    }
}

TEST_F(BackendOperationsTest, ListAnswerIsKeptExactlyAsReceivedEvenWhenItsShapeIsWrong)
{
    const QByteArray servers
        = R"([{"id":"n1","name":"Node 1","city":"Riga","country_code":"lv","ip_address":"127.0.0.9"}])";
    CannedHttpServer good(200, servers);
    const QList<Server> list = test::waitFor(clientFor(good).getServers());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].countryCode(), "LV");
    EXPECT_EQ(list[0].endpoint(), std::optional<QString>("127.0.0.9"));
    // The raw text is compared, so the cache still holds "lv" although the parsed record gives
    // "LV".
    EXPECT_EQ(preferences.string(kServersCacheKey), std::optional<QString>(QString::fromUtf8(servers)));
    EXPECT_EQ(client->getServersCached()->size(), 1);

    // An object where a list belongs: the operation fails, the answer is kept,
    // and the kept copy then reads as nothing.
    CannedHttpServer wrong(200, R"({"servers": []})");
    // The answer is stored before its shape is checked: this call throws, yet the good list saved
    // above has already been replaced.
    EXPECT_THROW(test::waitFor(clientFor(wrong).getServers()), ModelError);
    EXPECT_EQ(preferences.string(kServersCacheKey), std::optional<QString>(R"({"servers": []})"));
    EXPECT_EQ(client->getServersCached(), std::nullopt);

    // A failed request leaves the copy alone.
    CannedHttpServer failing(500, "{}");
    EXPECT_THROW(test::waitFor(clientFor(failing).getServers()), RequestFailure);
    // Still the wrong-shaped answer from the step before, not "{}": the body of a 500 never
    // reaches the cache.
    EXPECT_EQ(preferences.string(kServersCacheKey), std::optional<QString>(R"({"servers": []})"));
}

TEST_F(BackendOperationsTest, VersionAnswerNeedsItsDownloadAddress)
{
    CannedHttpServer withoutDownload(200, R"({"latest": "1.2.0", "required": true})");
    // The other two fields are present, so the absent download_url alone causes the ModelError.
    EXPECT_THROW(test::waitFor(clientFor(withoutDownload).getVersion()), ModelError);
    EXPECT_TRUE(withoutDownload.received.startsWith("GET /v1/version?platform="));

    CannedHttpServer complete(
        200, R"({"latest": "1.2.0", "download_url": "https://talvik.app/d", "required": true})");
    const VersionInfo version = test::waitFor(clientFor(complete).getVersion());
    EXPECT_EQ(version.latest(), "1.2.0");
    EXPECT_TRUE(version.required());
}

TEST_F(BackendOperationsTest, LogoutWithoutNetworkStillForgetsTheSession)
{
    const int port = closedPort();
    DeploymentSettings deployment = DeploymentSettings::compiledDefaults();
    deployment.apiHost = QStringLiteral("localhost");
    deployment.fallbackUrls = QStringLiteral("http://127.0.0.1:%1/v1").arg(port);
    endpoints = std::make_unique<ApiEndpoints>(preferences, deployment);
    client = std::make_unique<ApiClient>(secure, preferences, *endpoints, clock);
    secure.values()
        = {{"access_token", "a"}, {"refresh_token", "r"}, {"cached_user", "{}"}, {"device_id", "d"}};

    // Held in a variable because events must be processed and the clock advanced while it is
    // pending; nothing else in this fixture moves the clock.
    auto logout = client->logout();
    // The fail-over waits of the unreachable request run in virtual time.
    while (!logout.isReady()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // At 500 ms a turn, a wait of one virtual second passes in two turns.
        clock.advance(std::chrono::milliseconds(500));
    }
    // Already finished here; taking the result lets an exception from the logout fail the test.
    test::waitFor(std::move(logout));
    // The client's logout drops the tokens and the cached user but keeps the device's id, which is
    // not part of the session.
    EXPECT_EQ(secure.values().keys(), QStringList {"device_id"});
}

TEST_F(BackendOperationsTest, CachedUserSurvivesQuotesAndAnUnreadableCopyIsNothing)
{
    CannedHttpServer unused;
    ApiClient &api = clientFor(unused);
    // The name holds both quotes and a backslash, which JSON must escape, so faulty escaping would
    // make the stored copy unreadable or change the name.
    const User user = User::fromJson(
        {{"id", "u1"}, {"email", "a@b.test"}, {"name", R"(Ann "the \ admin")"}, {"is_verified", true}});
    test::waitFor(api.cacheUser(user));
    const std::optional<User> back = test::waitFor(api.readCachedUser());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), user.name());

    secure.values().insert(kCachedUserKey, "not json");
    EXPECT_EQ(test::waitFor(api.readCachedUser()), std::nullopt);
    // Comes last because the store keeps failing from here on; the read must then give nothing
    // instead of throwing.
    secure.setFailing(true);
    EXPECT_EQ(test::waitFor(api.readCachedUser()), std::nullopt);
}

TEST_F(BackendOperationsTest, OversizedAnswerIsRefusedWithoutBeingBuffered)
{
    CannedHttpServer server;
    server.announceLargeBody(50LL * 1024 * 1024);
    ApiRequest request;
    request.path = QStringLiteral("/regions");
    // Without fail-over the refusal ends the request at once; a fail-over wait would hang, as this
    // test never advances the clock.
    request.noFailover = true;
    try {
        test::waitFor(clientFor(server).send(request));
        // FAIL records the failure and returns; it does not throw, so the handler below is not
        // entered.
        FAIL() << "a 50 MB answer was accepted";
    } catch (const RequestFailure &failure) {
        EXPECT_EQ(failure.kind(), FailureKind::Other);
        // The kind alone is too general, so the text confirms that the size caused the refusal.
        EXPECT_TRUE(failure.detail().contains("larger than")) << failure.what();
    }
}

int main(int argc, char **argv)
{
    // Must exist before any test runs, since the sockets and waits depend on its event loop.
    QCoreApplication app(argc, argv);
    detail::setCurrentLanguage(AppLanguage::English);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
