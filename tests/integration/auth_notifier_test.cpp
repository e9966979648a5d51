// The sign-in state against a real talvik-service over TLS on loopback (and,
// where the request body itself is the subject, a canned server).

#include "services/auth_notifier.h"

#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "api/request_failure.h"
#include "l10n/l10n.h"
#include "models/record_lists.h"
#include "platform/deployment_settings.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/virtual_clock.h"
#include "platform/qt/event_loop_clock.h"
#include "services/auth_service.h"
#include "services/device_keys.h"
#include "services/network_probe.h"

#include "local_service.h"
#include "loopback_http.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

// RFC 7748, section 6.1: Alice's private and public key.
const QString kRfcPrivate = QString::fromLatin1(
    QByteArray::fromHex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a").toBase64());
const QString kRfcPublic = QString::fromLatin1(
    QByteArray::fromHex("8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a").toBase64());

const QLatin1String kSessionKeys[] = {kAccessTokenKey, kRefreshTokenKey, kCachedUserKey};
const QLatin1String kIdentityKeys[] = {kDeviceIdKey, kPrivateKeyKey, kDeviceOwnerIdKey};

QString publicKeyOf(const QString &privateKey)
{
    const auto pair = deviceKeyPairFromStored(privateKey);
    return pair ? pair->publicKey : QString();
}

// The JSON body of the last request a canned server received.
QJsonObject requestBody(const CannedHttpServer &server)
{
    const qsizetype end = server.received.indexOf("\r\n\r\n");
    return QJsonDocument::fromJson(server.received.mid(end + 4)).object();
}

const QJsonObject kForcedUser {{"id", "forced-user"}, {"email", "forced@example.test"}, {"name", "Forced"}};

// A sign-in answer that names no device.
QJsonObject answerWithoutDevice()
{
    return {{"access_token", "forced-access"}, {"refresh_token", "forced-refresh"}, {"user", kForcedUser}};
}

} // namespace

namespace talvik {
void PrintTo(const AuthState &state, std::ostream *out)
{
    *out << "{user: " << (state.user() ? state.user()->id().toStdString() : "none")
         << ", loading: " << state.isLoading() << ", error: " << state.error().value_or("none").toStdString()
         << '}';
}
} // namespace talvik

class AuthNotifierTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { trustTestCertificateAuthority(); }

    // The pipeline's fail-over waits (1 s, 2 s) run on a virtual clock that
    // moves on quickly whenever the test waits; its time-outs are set far
    // beyond what that pace reaches, so only real answers and refusals end a
    // request.
    void SetUp() override
    {
        detail::setCurrentLanguage(AppLanguage::English);
        QObject::connect(&pump, &QTimer::timeout, [this] { clock.advance(250ms); });
        pump.start(1);
    }

    void TearDown() override
    {
        notifier.reset();
        pump.stop();
    }

    // The API host is "localhost", whose default address (port 443) is dead;
    // `baseUrl` is the active endpoint. The endpoint list is not fetched, so
    // fail-over meets only these two. The probe has no public check pages and
    // a tunnel that is down: without the backend it diagnoses "offline".
    void makeServices(const QString &baseUrl)
    {
        notifier.reset();
        DeploymentSettings deployment = DeploymentSettings::compiledDefaults();
        deployment.apiHost = QStringLiteral("localhost");
        deployment.fallbackUrls = baseUrl;
        endpoints = std::make_unique<ApiEndpoints>(preferences, deployment);
        endpoints->load();
        endpoints->markWorking(baseUrl);
        api = std::make_unique<ApiClient>(secure, preferences, *endpoints, clock,
                                          HttpOptions {.connectTimeout = 24h, .receiveTimeout = 24h});
        probe = std::make_unique<NetworkProbe>(*endpoints, tunnel, probeClock, QStringList {},
                                               HttpOptions {.connectTimeout = 2s, .receiveTimeout = 2s});
    }

    // A new holder, as at the start of the application; returns once its
    // session restore has ended.
    AuthNotifier &start()
    {
        notifier.reset();
        states.clear();
        userIds.clear();
        notifier = std::make_unique<AuthNotifier>(authService, *api, *probe);
        stateAtCreation = notifier->state();
        QObject::connect(notifier.get(), &AuthNotifier::stateChanged,
                         [this](const AuthState &, const AuthState &next) { states.append(next); });
        QObject::connect(notifier.get(), &AuthNotifier::currentUserIdChanged,
                         [this](const QString &id) { userIds.append(id); });
        test::spinUntil([this] { return !notifier->isRestoring(); }, std::chrono::seconds(20));
        EXPECT_FALSE(notifier->isRestoring());
        return *notifier;
    }

    // Asks for a code and signs in with it through the holder.
    bool signIn(const QString &email)
    {
        EXPECT_EQ(test::waitFor(notifier->requestEmailCode(email)), std::nullopt);
        return test::waitFor(notifier->loginWithEmailCode(email, service->latestCode(email)));
    }

    std::optional<QString> stored(QLatin1String key) const
    {
        const auto &values = const_cast<MemorySecureStore &>(secure).values();
        return values.contains(key) ? std::optional(values.value(key)) : std::nullopt;
    }

    void plantIdentity()
    {
        secure.values().insert(kDeviceIdKey, "old-device");
        secure.values().insert(kPrivateKeyKey, kRfcPrivate);
        secure.values().insert(kDeviceOwnerIdKey, "old-owner");
    }

    // The caller's devices as the server knows them.
    QJsonArray serverDevices()
    {
        ApiRequest request;
        request.path = QStringLiteral("/devices");
        return test::waitFor(api->send(request)).object().value("devices").toArray();
    }

    MemorySecureStore secure;
    MemoryPreferencesStore preferences;
    AuthService authService {secure};
    VirtualClock clock;
    EventLoopClock probeClock;
    QTimer pump;
    FakeTunnelPlugin tunnel;
    std::unique_ptr<LocalService> service = std::make_unique<LocalService>();
    std::unique_ptr<ApiEndpoints> endpoints;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<NetworkProbe> probe;
    std::unique_ptr<AuthNotifier> notifier;
    AuthState stateAtCreation;
    QList<AuthState> states; // published after creation
    QStringList userIds;
};

TEST_F(AuthNotifierTest, SignInRegistersTheDeviceAndANewStartRestoresTheSession)
{
    makeServices(service->ipBaseUrl());
    start();
    EXPECT_EQ(notifier->state(), AuthState::signedOut());

    ASSERT_TRUE(signIn(QStringLiteral("alice@example.test")));
    const AuthState &state = notifier->state();
    ASSERT_TRUE(state.user());
    EXPECT_EQ(state.user()->email(), "alice@example.test");
    EXPECT_FALSE(state.isLoading());
    EXPECT_EQ(state.error(), std::nullopt);
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states[0], AuthState::signedOut().copyWith({.isLoading = true}));
    EXPECT_EQ(states[1], state);
    EXPECT_EQ(userIds, QStringList {state.user()->id()});

    // Session and identity are stored; the key kept is the one the server
    // registered for the device it named.
    for (const QLatin1String key : kSessionKeys)
        EXPECT_TRUE(stored(key)) << key.data();
    EXPECT_EQ(stored(kDeviceOwnerIdKey), std::optional(state.user()->id()));
    const QString privateKey = stored(kPrivateKeyKey).value_or(QString());
    ASSERT_FALSE(publicKeyOf(privateKey).isEmpty());
    const QJsonArray devices = serverDevices();
    ASSERT_EQ(devices.size(), 1);
    const QJsonObject device = devices[0].toObject();
    EXPECT_EQ(std::optional(device["id"].toString()), stored(kDeviceIdKey));
    EXPECT_EQ(device["wg_pubkey"].toString(), publicKeyOf(privateKey));
    EXPECT_EQ(device["platform"].toString(), ApiClient::platformName());
    EXPECT_EQ(device["name"].toString(), ApiClient::platformName().toUpper() + " Device");

    // The next start shows the user from the server and refreshes the copy.
    const User signedIn = *state.user();
    secure.values().insert(kCachedUserKey, cachedUserJson(signedIn.copyWith({.name = "Stale name"})));
    start();
    EXPECT_EQ(notifier->state(), AuthState::signedIn(signedIn));
    EXPECT_EQ(stored(kCachedUserKey), std::optional(cachedUserJson(signedIn)));
    EXPECT_EQ(service->waitForRequestCount("GET", "/v1/me", 1), 1);
}

TEST_F(AuthNotifierTest, AddressAndCodeAreSentTrimmedWithTheDeviceObject)
{
    const QJsonObject answer {{"access_token", "a"}, {"user", kForcedUser}, {"device_id", "d-1"}};
    CannedHttpServer server(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    makeServices(server.url("/v1"));
    plantIdentity();
    start();

    EXPECT_EQ(test::waitFor(notifier->requestEmailCode(QStringLiteral(" \tbob@example.test  "))),
              std::nullopt);
    EXPECT_EQ(requestBody(server), (QJsonObject {{"email", "bob@example.test"}}));

    EXPECT_TRUE(test::waitFor(
        notifier->loginWithEmailCode(QStringLiteral("  bob@example.test\n"), QStringLiteral(" 123456 "))));
    const QJsonObject sent = requestBody(server);
    EXPECT_EQ(sent["email"].toString(), "bob@example.test");
    EXPECT_EQ(sent["code"].toString(), "123456");
    // The planted key is offered and kept.
    EXPECT_EQ(sent["device"].toObject(), AuthNotifier::deviceObject(kRfcPublic));
    EXPECT_EQ(stored(kPrivateKeyKey), std::optional(kRfcPrivate));
    EXPECT_EQ(stored(kDeviceIdKey), std::optional<QString>("d-1"));
    EXPECT_EQ(stored(kDeviceOwnerIdKey), std::optional<QString>("forced-user"));
    EXPECT_EQ(stored(kRefreshTokenKey), std::nullopt); // the answer named none
}

TEST_F(AuthNotifierTest, KeyConflictIsRepairedOnceWithANewKey)
{
    // The key planted on Bob's computer belongs to Alice's device on the
    // server, so his first verification is refused as a key conflict. What
    // answers his second one varies: the server itself, a forced answer that
    // names no device (which shows the identity left by the conflict), or a
    // second conflict. Forced answers come after a rule that lets the first
    // request through to the server.
    enum class Second { Accepted, AnsweredWithoutDevice, Conflict };
    const QJsonObject passFirst {
        {"method", "POST"}, {"path", "/v1/auth/email/verify"}, {"delay_ms", 1}, {"times", 1}};
    const QJsonObject forcedAnswer {{"method", "POST"},
                                    {"path", "/v1/auth/email/verify"},
                                    {"status", 200},
                                    {"body", answerWithoutDevice()},
                                    {"times", 1}};
    const QJsonObject forcedConflict {
        {"method", "POST"}, {"path", "/v1/auth/email/verify"}, {"status", 409}, {"times", 1}};
    for (const Second second : {Second::Accepted, Second::AnsweredWithoutDevice, Second::Conflict}) {
        SCOPED_TRACE(int(second));
        secure.values().clear();
        service = std::make_unique<LocalService>();
        makeServices(service->ipBaseUrl());
        secure.values().insert(kPrivateKeyKey, kRfcPrivate);
        start();
        ASSERT_TRUE(signIn(QStringLiteral("alice@example.test")));
        ASSERT_EQ(serverDevices()[0].toObject()["wg_pubkey"].toString(), kRfcPublic);

        secure.values().clear();
        plantIdentity();
        start();
        if (second != Second::Accepted) {
            service->addFault(passFirst);
            service->addFault(second == Second::Conflict ? forcedConflict : forcedAnswer);
        }
        const bool signedIn = signIn(QStringLiteral("bob@example.test"));
        EXPECT_EQ(service->waitForRequestCount("POST", "/v1/auth/email/verify", 3), 3);

        switch (second) {
        case Second::Accepted: {
            EXPECT_TRUE(signedIn);
            const QString bobKey = stored(kPrivateKeyKey).value_or(QString());
            EXPECT_NE(bobKey, kRfcPrivate);
            EXPECT_NE(publicKeyOf(bobKey), kRfcPublic);
            const QJsonArray bobDevices = serverDevices();
            ASSERT_EQ(bobDevices.size(), 1);
            EXPECT_EQ(bobDevices[0].toObject()["wg_pubkey"].toString(), publicKeyOf(bobKey));
            EXPECT_EQ(std::optional(bobDevices[0].toObject()["id"].toString()), stored(kDeviceIdKey));
            EXPECT_NE(stored(kDeviceIdKey), std::optional<QString>("old-device"));
            break;
        }
        case Second::AnsweredWithoutDevice:
            EXPECT_TRUE(signedIn);
            EXPECT_EQ(notifier->state(), AuthState::signedIn(User::fromJson(kForcedUser)));
            for (const QLatin1String key : kIdentityKeys)
                EXPECT_EQ(stored(key), std::nullopt) << key.data();
            break;
        case Second::Conflict:
            EXPECT_FALSE(signedIn);
            EXPECT_EQ(notifier->state(),
                      AuthState::signedOut().copyWith({.error = "This email is already registered"}));
            for (const QLatin1String key : kIdentityKeys)
                EXPECT_EQ(stored(key), std::nullopt) << key.data();
            break;
        }
    }
}

TEST_F(AuthNotifierTest, AnswerWithoutDeviceIdLeavesTheIdentityAsItWas)
{
    makeServices(service->ipBaseUrl());
    plantIdentity();
    start();
    service->addFault({{"method", "POST"},
                       {"path", "/v1/auth/email/verify"},
                       {"status", 200},
                       {"body", answerWithoutDevice()}});
    EXPECT_TRUE(signIn(QStringLiteral("dave@example.test")));
    EXPECT_EQ(notifier->state(), AuthState::signedIn(User::fromJson(kForcedUser)));
    EXPECT_EQ(stored(kAccessTokenKey), std::optional<QString>("forced-access"));
    EXPECT_EQ(stored(kDeviceIdKey), std::optional<QString>("old-device"));
    EXPECT_EQ(stored(kPrivateKeyKey), std::optional(kRfcPrivate));
    EXPECT_EQ(stored(kDeviceOwnerIdKey), std::optional<QString>("old-owner"));
}

TEST_F(AuthNotifierTest, FailedStepsGiveTheUserAMessage)
{
    makeServices(service->ipBaseUrl());
    start();

    // The server's own text for a wrong code, in the current language.
    detail::setCurrentLanguage(AppLanguage::Russian);
    ASSERT_EQ(test::waitFor(notifier->requestEmailCode(QStringLiteral("erin@example.test"))), std::nullopt);
    EXPECT_FALSE(test::waitFor(
        notifier->loginWithEmailCode(QStringLiteral("erin@example.test"), QStringLiteral("000000"))));
    EXPECT_EQ(notifier->state(), AuthState::signedOut().copyWith({.error = "Неверный код"}));
    detail::setCurrentLanguage(AppLanguage::English);
    EXPECT_EQ(test::waitFor(notifier->requestEmailCode(QStringLiteral("not an address"))),
              std::optional<QString>("This email address is not valid"));

    // A verification whose connection breaks: the backend still answers its
    // health check, so it was just slow. The previous error is replaced.
    service->addFault({{"method", "POST"}, {"path", "/v1/auth/email/verify"}, {"drop", true}});
    EXPECT_FALSE(test::waitFor(
        notifier->loginWithEmailCode(QStringLiteral("erin@example.test"), QStringLiteral("123456"))));
    EXPECT_EQ(notifier->state(), AuthState::signedOut().copyWith(
                                     {.error = "The server did not respond in time. Please try again"}));

    // Nothing answers at all.
    service.reset();
    EXPECT_EQ(test::waitFor(notifier->requestEmailCode(QStringLiteral("erin@example.test"))),
              std::optional<QString>("No internet. Check your network connection"));
    for (const QLatin1String key : kSessionKeys)
        EXPECT_EQ(stored(key), std::nullopt) << key.data();
}

TEST_F(AuthNotifierTest, RestoreSignsOutOnlyWhenTheServerRefusesTheSession)
{
    const User cachedUser
        = User::fromJson({{"id", "u-7"}, {"email", "cached@example.test"}, {"name", "Cached"}});
    // The stored tokens are unknown to the service: /me answers 401 and the
    // refresh is refused, unless a fault makes the refresh fail instead.
    enum class Backend { Gone, Refuses, RefreshRefused, RefreshFails };
    struct Case {
        const char *name;
        bool token;
        bool cached;
        Backend backend;
        AuthState atOnce; // before any answer (the store answers at once)
        AuthState expected;
        bool sessionKept;
    };
    const AuthState loading = AuthState::initial();
    const AuthState signedIn = AuthState::signedIn(cachedUser);
    const AuthState signedOut = AuthState::signedOut();
    const Case cases[] = {
        {"no token", false, true, Backend::Gone, signedOut, signedOut, true},
        {"offline with a cached user", true, true, Backend::Gone, signedIn, signedIn, true},
        {"offline without a cached user", true, false, Backend::Gone, loading, signedOut, true},
        {"session refused", true, true, Backend::Refuses, signedIn, signedOut, false},
        {"token refresh refused", true, true, Backend::RefreshRefused, signedIn, signedOut, false},
        {"token refresh answers a server error", true, true, Backend::RefreshFails, signedIn, signedIn, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        secure.values().clear();
        if (c.token) {
            secure.values().insert(kAccessTokenKey, "stored-access");
            secure.values().insert(kRefreshTokenKey, "stored-refresh");
        }
        if (c.cached)
            secure.values().insert(kCachedUserKey, cachedUserJson(cachedUser));
        const auto before = secure.values();

        service = std::make_unique<LocalService>();
        if (c.backend == Backend::Refuses)
            service->addFault({{"method", "GET"}, {"path", "/v1/me"}, {"status", 403}});
        if (c.backend == Backend::RefreshFails)
            service->addFault({{"method", "POST"}, {"path", "/v1/auth/refresh"}, {"status", 503}});
        makeServices(service->ipBaseUrl());
        if (c.backend == Backend::Gone)
            service.reset();

        start();
        EXPECT_EQ(stateAtCreation, c.atOnce);
        EXPECT_EQ(notifier->state(), c.expected);
        if (c.atOnce == c.expected) {
            EXPECT_TRUE(states.isEmpty()); // and it stays
        }
        if (c.sessionKept) {
            EXPECT_EQ(secure.values(), before);
        } else {
            for (const QLatin1String key : kSessionKeys)
                EXPECT_EQ(stored(key), std::nullopt) << key.data();
        }
    }
}

TEST_F(AuthNotifierTest, LogoutRemovesDeviceAndSessionEvenWithoutTheServer)
{
    for (const bool serverReachable : {true, false}) {
        SCOPED_TRACE(serverReachable ? "server reachable" : "server gone");
        secure.values().clear();
        service = std::make_unique<LocalService>();
        makeServices(service->ipBaseUrl());
        start();
        ASSERT_TRUE(signIn(QStringLiteral("frank@example.test")));
        const QString deviceId = stored(kDeviceIdKey).value_or(QString());
        preferences.setString(QString::fromLatin1(appLocaleKey), QStringLiteral("ru"));
        const auto preferencesBefore = preferences.values();
        if (!serverReachable)
            service.reset();

        test::waitFor(notifier->logout());
        EXPECT_EQ(notifier->state(), AuthState::signedOut());
        EXPECT_EQ(userIds.last(), QString());
        EXPECT_TRUE(secure.values().isEmpty()) << secure.values().keys().join(',').toStdString();
        EXPECT_EQ(preferences.values(), preferencesBefore);
        if (serverReachable) {
            // Both were accepted, so both still carried the token. (The
            // service logs "METHOD path status duration".)
            EXPECT_EQ(service->waitForRequestCount("DELETE", "/v1/devices/" + deviceId + " 200", 1), 1);
            EXPECT_EQ(service->waitForRequestCount("POST", "/v1/auth/logout 200", 1), 1);
        }
    }
}

TEST_F(AuthNotifierTest, RefusedTokenRefreshSignsOutUntilTheHolderIsDisposed)
{
    makeServices(service->ipBaseUrl());
    start();
    ASSERT_TRUE(signIn(QStringLiteral("grace@example.test")));
    secure.values().insert(kAccessTokenKey, "stale-access-token");
    service->addFault({{"method", "POST"}, {"path", "/v1/auth/refresh"}, {"status", 401}});

    EXPECT_THROW(test::waitFor(api->getMe()), RequestFailure);
    EXPECT_EQ(notifier->state(), AuthState::signedOut());
    EXPECT_EQ(userIds.last(), QString());

    ASSERT_TRUE(api->onSessionExpired);
    notifier->dispose();
    EXPECT_FALSE(notifier->isAlive());
    EXPECT_FALSE(api->onSessionExpired);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    detail::setCurrentLanguage(AppLanguage::English);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
