// Malformed input, configuration checking, fault rules, the admin guard and
// the state file.

#include "service_harness.h"

#include <QTemporaryDir>

using namespace talvik::service;
using namespace talvik::service::testing;

namespace {

// Sends broken JSON, wrong types and bad values to three POST endpoints and expects a 400 with a
// stable code and a readable text. An absent or empty e-mail is "required", while one of the wrong
// type or shape is "invalid". The device cases of the verify path use a code that was not mailed,
// so the device's form must be checked before the code is.
TEST(MalformedInput, EveryBadBodyIsA400WithAnErrorBody)
{
    ServiceHarness s;
    // The device endpoint needs a session; without one its cases would end in 401 before the body
    // is read.
    const SignedIn a = s.signIn("a@b.test");
    struct Case {
        const char *path;
        std::string body;
        const char *code;
    } cases[] = {
        {"/v1/auth/email/request", "{", "invalid_request"},
        {"/v1/auth/email/request", "[1,2]", "invalid_request"},
        {"/v1/auth/email/request", "\"a@b.test\"", "invalid_request"},
        {"/v1/auth/email/request", R"({"email": 5})", "email_invalid"},
        {"/v1/auth/email/request", R"({"email": ["a@b.test"]})", "email_invalid"},
        {"/v1/auth/email/request", R"({"email": ""})", "email_required"},
        {"/v1/auth/email/request", R"({})", "email_required"},
        {"/v1/auth/email/request", R"({"email": "no-at-sign"})", "email_invalid"},
        {"/v1/auth/email/request", R"({"email": "a@@b.test"})", "email_invalid"},
        {"/v1/auth/email/request", R"({"email": "a b@c.test"})", "email_invalid"},
        {"/v1/auth/email/request", "{\"email\": \"" + std::string(300, 'x') + "@b.test\"}", "email_invalid"},
        {"/v1/auth/email/verify", R"({"email": "a@b.test"})", "code_required"},
        {"/v1/auth/email/verify", R"({"email": "a@b.test", "code": 123456})", "code_invalid"},
        {"/v1/auth/email/verify", R"({"email": "a@b.test", "code": "12345a"})", "code_invalid"},
        {"/v1/auth/email/verify", R"({"email": "a@b.test", "code": "123456", "device": "x"})",
         "device_invalid"},
        {"/v1/auth/email/verify", R"({"email": "a@b.test", "code": "123456", "device": {"pubkey": 1}})",
         "device_invalid"},
        {"/v1/auth/email/verify",
         R"({"email": "a@b.test", "code": "123456", "device": {"pubkey": "c2hvcnQ="}})", "device_invalid"},
        {"/v1/devices", R"({"wg_pubkey": null})", "invalid_request"},
        {"/v1/devices", R"({"wg_pubkey": "not base64 at all, not at all, not at all!!="})", "device_invalid"},
        {"/v1/devices", R"({"wg_pubkey": "WkGlFUI9r2ntEeRRrUK7JjIIOsL93T8UQD3nD+E/k+o=", "name": 7})",
         "invalid_request"},
        {"/v1/devices",
         R"({"wg_pubkey": "WkGlFUI9r2ntEeRRrUK7JjIIOsL93T8UQD3nD+E/k+o=", "name": "a\u0000b"})",
         "device_invalid"},
    };
    for (const Case &c : cases) {
        // sendRaw() passes the text on as it is, which send() cannot do for a body that is not a
        // JSON object.
        const auto r = s.sendRaw("POST", c.path, c.body, a.accessToken);
        EXPECT_EQ(r.status, 400) << c.path << " " << c.body;
        EXPECT_EQ(errorCode(r), c.code) << c.path << " " << c.body;
        EXPECT_TRUE(r.object().value("error").isString()) << c.body;
    }
}

TEST(MalformedInput, OddPathsAndMethodsNeverReachAHandler)
{
    ServiceHarness s;
    const SignedIn a = s.signIn("a@b.test");
    // Empty segments, extra segments and a path with ".." that would lead to the admin endpoint if
    // it were resolved. A valid token goes along, so a refusal is not for want of a session.
    for (const char *path : {"", "v1/me", "//", "/v1", "/v1/", "/v1/devices/a/b", "/v1/regions//favourite/x",
                             "/v2/me", "/admin", "/v1/../admin/faults"}) {
        const auto r = s.send("GET", path, {}, a.accessToken);
        // Any 4xx will do here; what matters is that such a path neither succeeds nor causes a
        // server error.
        EXPECT_GE(r.status, 400) << path;
        EXPECT_LT(r.status, 500) << path;
    }
    // A trailing slash is the same resource.
    EXPECT_EQ(s.send("GET", "/v1/me/", {}, a.accessToken).status, 200);
    // The path exists, so the wrong method gives 405 and not 404.
    EXPECT_EQ(s.send("DELETE", "/v1/me", {}, a.accessToken).status, 405);
}

TEST(Config, SampleFileLoads)
{
    QString error;
    // Loads the sample configuration itself, so a change to the parser that no longer fits the
    // file shows up here.
    const auto config = loadConfigFile(TALVIK_SERVICE_DEV_CONFIG, &error);
    ASSERT_TRUE(config) << error.toStdString();
    // Loading alone is not enough: the parser accepts a configuration without regions or nodes, so
    // their presence is checked apart.
    EXPECT_FALSE(config->regions.empty());
    EXPECT_FALSE(config->nodes.empty());
    EXPECT_TRUE(config->versions.contains("windows"));
}

TEST(Config, MistakesAreReportedWithTheirPlace)
{
    // The closing brace is left off on purpose: withNode() adds further members and then closes
    // the object.
    const QByteArray node = R"({"id": "n", "name": "N", "city": "C", "country_code": "de", "region": "r",
        "public_key": "WkGlFUI9r2ntEeRRrUK7JjIIOsL93T8UQD3nD+E/k+o=", "endpoint": "192.0.2.1:51820")";
    const QByteArray region = R"({"slug": "r", "display_name": "R", "country_code": "de"})";
    // Appending a member that the node already has, such as endpoint, relies on the JSON parser
    // keeping the later of two equal keys. That way one good node serves for each mistake.
    const auto withNode = [&](const QByteArray &extra) {
        return R"({"regions": [)" + region + R"(], "nodes": [)" + node + extra + "}]}";
    };
    // The text is a fragment that the message must contain, usually the path of the faulty
    // setting, so the rest of the wording can change freely.
    struct Case {
        QByteArray json;
        const char *expected;
    } cases[] = {
        {"[]", "must be a JSON object"},
        {"{", "not valid JSON"},
        {R"({"auth": {"code_max_attempts": 0}})", "auth.code_max_attempts"},
        {R"({"auth": {"access_token_lifetime_seconds": 1.5}})", "auth.access_token_lifetime_seconds"},
        {R"({"network": {"client_subnet": "10.0.0.0/31"}})", "network.client_subnet"},
        {R"({"regions": [{"slug": "r", "display_name": "R"}]})", "regions[0].country_code"},
        {R"({"regions": [)" + region + "," + region + "]}", "defined twice"},
        {withNode(R"(, "region": "elsewhere")"), "unknown region"},
        {withNode(R"(, "public_key": "c2hvcnQ=")"), "public_key"},
        {withNode(R"(, "endpoint": "192.0.2.1")"), "endpoint"},
        {withNode(R"(, "endpoint": "192.0.2.1:70000")"), "endpoint"},
        {withNode(R"(, "h1": 4294967296)"), "nodes[0].h1"},
        {withNode(R"(, "h1": 7, "h2": 7)"), "different"},
        {withNode(R"(, "jmin": 90, "jmax": 10)"), "jmin"},
        {withNode(R"(, "online": "yes")"), "nodes[0].online"},
        {R"({"versions": {"windows": {"latest": "1.0"}}})", "versions.windows.download_url"},
        {R"({"versions": {"windows": {"latest": "1.0", "download_url": "", "sha256": "abc"}}})",
         "versions.windows.sha256"},
        {R"({"faults": [{"path": "/v1/me"}]})", "needs"},
        {R"({"faults": [{"path": "v1/me", "status": 500}]})", "begin with"},
    };
    // Several cases sit just past a limit: 4294967296 is 2^32, one more than 32 bits hold, and
    // port 70000 is above 65535.
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(parseConfig(c.json, &error)) << c.json.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.expected))) << error.toStdString();
    }
    QString error;
    // The unchanged node must load; otherwise the withNode() cases above could be failing for some
    // other reason than the member they add.
    EXPECT_TRUE(parseConfig(withNode(""), &error)) << error.toStdString();
}

TEST(Faults, RulesMatchByMethodAndPathAndRunOut)
{
    FaultTable table;
    QString error;
    // The method is written in lower case and must still match GET. The rule is good for two
    // requests.
    table.add(
        *parseFaultRule({{"path", "/v1/regions"}, {"method", "get"}, {"status", 503}, {"times", 2}}, &error));
    // No method and no count: it applies to whatever method is used, for paths below /v1/auth/.
    table.add(*parseFaultRule({{"path", "/v1/auth/*"}, {"delay_ms", 250}, {"drop", true}}, &error));

    // Neither this call nor the next one matches, and neither may use up one of the rule's two
    // turns, or the two GETs below would not both succeed.
    EXPECT_FALSE(table.take("POST", "/v1/regions"));
    // Without a star the path has to match as a whole, not just at its beginning.
    EXPECT_FALSE(table.take("GET", "/v1/regions/x"));
    // take() uses up one turn as it answers, so each call here stands for one request.
    EXPECT_EQ(table.take("GET", "/v1/regions")->status, 503);
    EXPECT_TRUE(table.take("GET", "/v1/regions"));
    EXPECT_FALSE(table.take("GET", "/v1/regions")) << "a rule for two requests must be gone after two";

    const auto prefixed = table.take("POST", "/v1/auth/refresh");
    ASSERT_TRUE(prefixed);
    EXPECT_TRUE(prefixed->drop);
    EXPECT_EQ(prefixed->delay.count(), 250);
    // The rule sets no status, and that has to stay distinguishable from a status that was set.
    EXPECT_FALSE(prefixed->status);
    // The slash before the star belongs to the prefix, so a longer first word does not match.
    EXPECT_FALSE(table.take("POST", "/v1/authx"));
}

TEST(Admin, GuardedByTokenAndLoopback)
{
    ServiceHarness s;
    const QJsonObject rule {{"path", "/v1/version"}, {"status", 500}};
    // The token and the caller's address are both needed: two cases come close to the right token,
    // and two have the right one but call from elsewhere. An IPv4 address written in its IPv6 form
    // is not loopback for that.
    struct Case {
        const char *name;
        std::map<std::string, std::string> headers;
        std::string remote;
        int status;
    } cases[] = {
        {"no token", {}, "127.0.0.1", 403},
        {"wrong token", {{"x-admin-token", "admin-secreT"}}, "127.0.0.1", 403},
        {"token prefix", {{"x-admin-token", "admin"}}, "127.0.0.1", 403},
        {"remote caller", {{"x-admin-token", "admin-secret"}}, "192.0.2.7", 403},
        {"mapped remote caller", {{"x-admin-token", "admin-secret"}}, "::ffff:192.0.2.7", 403},
        {"loopback v6", {{"x-admin-token", "admin-secret"}}, "::1", 200},
        {"loopback v4", {{"x-admin-token", "admin-secret"}}, "127.0.0.1", 200},
    };
    for (const Case &c : cases) {
        // The request is built by hand because each case needs its own remote address as well as
        // its own headers.
        ApiRequest request;
        request.method = "POST";
        request.path = "/admin/faults";
        request.headers = c.headers;
        request.body = QJsonDocument(rule).toJson().toStdString();
        request.remoteAddr = c.remote;
        EXPECT_EQ(s.router->handle(request).status, c.status) << c.name;
    }
    // Only the two accepted calls added a rule.
    EXPECT_EQ(s.router->faults().toJson().size(), 2);
    // Faults never apply to the admin endpoint itself.
    s.router->faults().add(*parseFaultRule({{"path", "/*"}, {"drop", true}}, nullptr));
    // The rule just added covers all paths, yet the admin path is exempt, so a rule that drops
    // everything can still be deleted. The next line shows that the same rule does act elsewhere.
    EXPECT_FALSE(s.router->takeFault("DELETE", "/admin/faults"));
    EXPECT_TRUE(s.router->takeFault("GET", "/v1/me"));

    // Without a configured token the endpoint does not exist.
    ServiceConfig config = sampleConfig();
    config.adminToken.clear();
    // Expects 404 as for an unknown path, not the 403 that a wrong token gets.
    ServiceHarness closed(config);
    EXPECT_EQ(closed.send("GET", "/admin/faults", {}, {}, {{"x-admin-token", ""}}).status, 404);
}

TEST(StateFile, AccountsDevicesAndSessionsSurviveARestart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("state.json");
    ServiceHarness before;
    QString error;
    // Attached before the sign-in, so that the account, the device and the session are written to
    // the file.
    ASSERT_TRUE(before.router->useStateFile(path, &error)) << error.toStdString();
    const SignedIn a = before.signIn("a@b.test");
    ASSERT_EQ(before.send("POST", "/v1/regions/nl/favourite", {}, a.accessToken).status, 200);

    // Read while the first service is still alive: the state is on disk after the changes
    // themselves, not only after a shutdown.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_FALSE(saved.contains(a.accessToken.toUtf8())) << "tokens are stored only as hashes";
    EXPECT_FALSE(saved.contains(a.refreshToken.toUtf8()));

    // A second, independent service stands for the restarted one; the file is all the two have in
    // common.
    ServiceHarness after;
    after.clock.advance(std::chrono::seconds(61)); // the same moment as `before`
    ASSERT_TRUE(after.router->useStateFile(path, &error)) << error.toStdString();
    // The old access token is accepted although the file holds only its hash, and it leads to the
    // same user id.
    const auto me = after.send("GET", "/v1/me", {}, a.accessToken);
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(me.object().value("id").toString(), a.userId);
    // The device is still known and keeps its address, so a client's existing tunnel settings stay
    // valid after a restart.
    EXPECT_EQ(after
                  .send("GET", "/v1/credentials?node_id=de-1&device_id=" + a.deviceId.toStdString(), {},
                        a.accessToken)
                  .object()
                  .value("client_ip")
                  .toString(),
              "10.70.0.2/32");
    EXPECT_TRUE(after.send("GET", "/v1/regions", {}, a.accessToken)
                    .body.array()[1]
                    .toObject()
                    .value("is_favourite")
                    .toBool());
    // The refresh token has to survive too, or clients would need to sign in again once their
    // access token ran out.
    EXPECT_EQ(
        after.send("POST", "/v1/auth/refresh", {}, {}, {{"x-refresh-token", a.refreshToken.toStdString()}})
            .status,
        200);
}

} // namespace
