// Sign-in by e-mail code and the access/refresh token life cycle.

#include "service_harness.h"

#include <QRegularExpression>

using namespace talvik::service;
using namespace talvik::service::testing;
using std::chrono::seconds;

namespace {

// Drives sign-in, refresh and logout through a ServiceHarness and reads mailed codes back from its
// mailbox. GoogleTest builds a new fixture for each test, so no account, code or cool-down carries
// over. The tests move time by hand with s.clock.advance(), which lets them stand exactly on a
// limit, one second before it and then on it. A typical path is requestCode(), then verify() with
// that code, then calls made with the tokens from the answer; signIn() does this in one step and
// moves the clock as well.
class AuthTest : public ::testing::Test {
protected:
    ServiceHarness s;
};

TEST_F(AuthTest, CodeIsSixDigitsMailedToTheNormalisedAddressWithCooldown)
{
    // Spaces and capitals are deliberate: the code is looked up below under the trimmed,
    // lower-case address, so a service that kept the raw text would leave no code there and fail
    // the digit check.
    const auto r = s.send("POST", "/v1/auth/email/request", {{"email", "  Alice@Example.COM "}});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.object().value("cooldown_seconds").toInt(), 60);
    const QString code = s.mailbox.latest["alice@example.com"];
    EXPECT_TRUE(QRegularExpression("^[0-9]{6}$").match(code).hasMatch()) << code.toStdString();

    // A second request inside the cool-down is refused and mails nothing.
    s.clock.advance(seconds(59));
    // Uses the plain spelling, so a cool-down remembered under the raw text of the first request
    // would not be found. 59 of the 60 seconds have passed, which leaves a retry_after of 1.
    const auto early = s.send("POST", "/v1/auth/email/request", {{"email", "alice@example.com"}});
    EXPECT_EQ(early.status, 429);
    EXPECT_EQ(errorCode(early), "otp_cooldown");
    EXPECT_EQ(early.object().value("retry_after").toInt(), 1);
    EXPECT_EQ(s.mailbox.deliveries, 1);

    // Now exactly 60 s after the first request: the cool-down is over at its 60th second, not
    // after it.
    s.clock.advance(seconds(1));
    EXPECT_EQ(s.send("POST", "/v1/auth/email/request", {{"email", "alice@example.com"}}).status, 200);
    EXPECT_EQ(s.mailbox.deliveries, 2);
}

TEST_F(AuthTest, CodeIsSingleUseAndANewCodeReplacesTheOld)
{
    const QString first = s.requestCode("a@b.test");
    // Gets past the cool-down; without it the second request would be refused and there would be
    // no new code to compare.
    s.clock.advance(seconds(60));
    const QString second = s.requestCode("a@b.test");
    // Two random codes can be equal. In that case the old text is also the valid code, and trying
    // it would sign in and use up the code needed below.
    if (first != second) {
        const auto old = s.verify("a@b.test", first);
        EXPECT_EQ(old.status, 400);
        EXPECT_EQ(errorCode(old), "otp_invalid");
    }
    // The wrong try above has cost one attempt, but the new code must still work. No device key is
    // sent here, so the answer must not name a device.
    const auto ok = s.verify("a@b.test", second);
    ASSERT_EQ(ok.status, 200) << ok.bodyText();
    EXPECT_FALSE(ok.object().contains("device_id"));

    // A used code answers otp_expired, as a timed-out one does, and not otp_invalid, which stands
    // for a wrong guess against a live code.
    const auto replay = s.verify("a@b.test", second);
    EXPECT_EQ(replay.status, 400);
    EXPECT_EQ(errorCode(replay), "otp_expired");
    EXPECT_FALSE(replay.object().value("error").toString().isEmpty());
}

TEST_F(AuthTest, CodeExpiresAfterItsLifetime)
{
    const QString code = s.requestCode("a@b.test");
    // Exactly the lifetime: at 300 s the code is already dead, so the last usable second is the
    // 299th.
    s.clock.advance(seconds(300));
    const auto r = s.verify("a@b.test", code);
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(errorCode(r), "otp_expired");
}

TEST_F(AuthTest, TooManyWrongCodesBurnTheCode)
{
    const QString code = s.requestCode("a@b.test");
    // Picks a well-formed code sure to differ from the real one, so the tries count as wrong
    // guesses and are not refused for their format.
    const QString wrong = code == "000000" ? "111111" : "000000";

    const auto first = s.verify("a@b.test", wrong);
    EXPECT_EQ(first.status, 400);
    EXPECT_EQ(errorCode(first), "otp_invalid");
    // Three tries are allowed and one is spent, so 2 are left.
    EXPECT_EQ(first.object().value("attempts_left").toInt(), 2);
    EXPECT_EQ(s.verify("a@b.test", wrong).status, 400);

    // The third wrong try is itself answered with 429; the limit does not wait for a fourth.
    const auto third = s.verify("a@b.test", wrong);
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(errorCode(third), "otp_too_many_attempts");
    // Even the right code no longer works.
    EXPECT_EQ(s.verify("a@b.test", code).status, 429);
}

// One client spreading its guesses over many addresses meets a limit of its
// own, long before any single address's code would burn; other clients do
// not share it, and it ends with its window.
TEST(GuessLimit, WrongCodesAreCountedPerClientAcrossAddresses)
{
    // Needs its own limits, so it builds a harness from a changed configuration in place of the
    // shared fixture.
    ServiceConfig config = sampleConfig();
    config.auth.clientMaxWrongCodes = 4;
    config.auth.clientGuessWindowSeconds = 900;
    ServiceHarness s(config);
    const auto wrongFor = [](const QString &code) { return code == "000000" ? QString("111111") : QString("000000"); };

    s.remote = "192.0.2.7";
    // One wrong guess per address: four guesses reach the client limit of 4 while no address has
    // more than one against it.
    for (int i = 0; i < 4; ++i) {
        const QString email = QStringLiteral("user%1@b.test").arg(i);
        const auto r = s.verify(email, wrongFor(s.requestCode(email)));
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(errorCode(r), "otp_invalid");
    }
    // Even the right code of a fresh address is refused to this client.
    const QString code = s.requestCode("fresh@b.test");
    // The right code is sent, so the 429 can come only from the client's count and not from the
    // guess.
    const auto refused = s.verify("fresh@b.test", code);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(errorCode(refused), "otp_too_many_attempts");

    // The same code works from another client, which shows that the refused try did not use it up.
    s.remote = "192.0.2.8";
    EXPECT_EQ(s.verify("fresh@b.test", code).status, 200);

    s.remote = "192.0.2.7";
    s.clock.advance(seconds(899));
    // Asked for at 899 s, so the code is one second old when it is used at 900 s and cannot have
    // run out by itself. Asking for codes is still open to the limited client.
    const QString later = s.requestCode("later@b.test");
    EXPECT_EQ(s.verify("later@b.test", later).status, 429);
    // 899 + 1 = 900 s, the full window. The refused tries in between have not prolonged it.
    s.clock.advance(seconds(1));
    EXPECT_EQ(s.verify("later@b.test", later).status, 200);
}

TEST_F(AuthTest, ErrorTextFollowsTheAppLanguage)
{
    s.requestCode("a@b.test");
    // Two digits fail the format check, which has its own error, code_invalid, apart from the
    // otp_invalid of a wrong guess.
    const QJsonObject body {{"email", "a@b.test"}, {"code", "12"}};
    const auto en = s.send("POST", "/v1/auth/email/verify", body);
    // Same body as before, with only the language header added: the machine-readable code must
    // stay the same while the text changes. Without the header the text is English.
    const auto ru = s.send("POST", "/v1/auth/email/verify", body, {}, {{"x-app-language", "ru"}});
    EXPECT_EQ(errorCode(en), "code_invalid");
    EXPECT_EQ(errorCode(ru), "code_invalid");
    EXPECT_EQ(en.object().value("error").toString(), "The code must be 6 digits");
    EXPECT_EQ(ru.object().value("error").toString(), QString::fromUtf8("Код должен состоять из 6 цифр"));
}

TEST_F(AuthTest, KeyConflictAnswers409AndLeavesTheCodeUsableForARetry)
{
    // Registers a device key under another account, to be presented again below.
    const SignedIn other = s.signIn("other@b.test");
    const QString code = s.requestCode("a@b.test");

    // The code is right and only the key clashes. The conflict has to be found before the code is
    // spent, or the retry below would get otp_expired.
    const auto conflict = s.verify("a@b.test", code, other.deviceKey);
    EXPECT_EQ(conflict.status, 409);
    EXPECT_EQ(errorCode(conflict), "device_key_in_use");

    // The client retries once with a new key and the same code.
    const auto retry = s.verify("a@b.test", code, newDeviceKey());
    ASSERT_EQ(retry.status, 200) << retry.bodyText();
    EXPECT_TRUE(retry.object().value("device_id").toString().startsWith("dev_"));
}

TEST_F(AuthTest, SignInAnswerCarriesTokensUserAndDevice)
{
    const QString key = newDeviceKey();
    // The code is requested for the lower-case address and checked with capitals, so both steps
    // must normalise in the same way.
    const auto r = s.verify("Bob@B.test", s.requestCode("bob@b.test"), key);
    ASSERT_EQ(r.status, 200);
    const QJsonObject o = r.object();
    EXPECT_FALSE(o.value("access_token").toString().isEmpty());
    EXPECT_FALSE(o.value("refresh_token").toString().isEmpty());
    EXPECT_NE(o.value("access_token"), o.value("refresh_token"));
    const QJsonObject user = o.value("user").toObject();
    EXPECT_EQ(user.value("email").toString(), "bob@b.test");
    // This key hides the device key of the same name inside the loop only; the check after the
    // loop reads the outer one again.
    for (const char *key : {"id", "name", "role"})
        EXPECT_TRUE(user.value(key).isString()) << key;
    EXPECT_EQ(o.value("device").toObject().value("wg_pubkey").toString(), key);

    // Proves that the token is usable and belongs to the same user as the one in the sign-in
    // answer.
    const auto me = s.send("GET", "/v1/me", {}, o.value("access_token").toString());
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(me.object().value("id"), user.value("id"));

    // Signing in again with the same address reaches the same account.
    s.clock.advance(seconds(61));
    const auto again = s.verify("bob@b.test", s.requestCode("bob@b.test"));
    EXPECT_EQ(again.object().value("user").toObject().value("id"), user.value("id"));
}

TEST_F(AuthTest, AccessTokenExpiresAndRefreshRotatesBothTokens)
{
    const SignedIn a = s.signIn("a@b.test");
    ASSERT_EQ(s.send("GET", "/v1/me", {}, a.accessToken).status, 200);

    // signIn() has already moved the clock 61 s on; the token lives 600 s.
    s.clock.advance(seconds(538));
    // 61 + 538 = 599 s, the last second of the token's life. The next step makes it 600, and the
    // token is refused with token_expired, not token_invalid.
    EXPECT_EQ(s.send("GET", "/v1/me", {}, a.accessToken).status, 200);
    s.clock.advance(seconds(1));
    const auto expired = s.send("GET", "/v1/me", {}, a.accessToken);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(errorCode(expired), "token_expired");

    // Refreshing takes the refresh token from its own header and needs no bearer, so it works
    // although the access token has just expired.
    const auto refreshed
        = s.send("POST", "/v1/auth/refresh", {}, {}, {{"x-refresh-token", a.refreshToken.toStdString()}});
    ASSERT_EQ(refreshed.status, 200) << refreshed.bodyText();
    const QString newAccess = refreshed.object().value("access_token").toString();
    const QString newRefresh = refreshed.object().value("refresh_token").toString();
    EXPECT_NE(newRefresh, a.refreshToken);
    EXPECT_EQ(s.send("GET", "/v1/me", {}, newAccess).status, 200);

    // The rotated refresh token is dead, the new one works once.
    const auto reused
        = s.send("POST", "/v1/auth/refresh", {}, {}, {{"x-refresh-token", a.refreshToken.toStdString()}});
    EXPECT_EQ(reused.status, 401);
    EXPECT_EQ(errorCode(reused), "refresh_invalid");
    // Presenting the old token again has not ended the session: the new refresh token still works
    // after it.
    EXPECT_EQ(
        s.send("POST", "/v1/auth/refresh", {}, {}, {{"x-refresh-token", newRefresh.toStdString()}}).status,
        200);
}

TEST_F(AuthTest, RefusedTokensAndRefreshes)
{
    const SignedIn a = s.signIn("a@b.test");
    // One refused call: the headers to send, the path, and the error code expected with the 401.
    struct Case {
        const char *name;
        std::map<std::string, std::string> headers;
        const char *path;
        const char *code;
    } cases[] = {
        {"no bearer", {}, "/v1/me", "token_missing"},
        {"unknown bearer", {{"authorization", "Bearer nope"}}, "/v1/me", "token_invalid"},
        {"basic scheme",
         {{"authorization", "Basic " + a.accessToken.toStdString()}},
         "/v1/me",
         "token_missing"},
        {"refresh without header", {}, "/v1/auth/refresh", "refresh_invalid"},
        {"refresh token as bearer",
         {{"authorization", "Bearer " + a.refreshToken.toStdString()}},
         "/v1/me",
         "token_invalid"},
        {"access token as refresh",
         {{"x-refresh-token", a.accessToken.toStdString()}},
         "/v1/auth/refresh",
         "refresh_invalid"},
    };
    for (const Case &c : cases) {
        // The table holds just two paths: /v1/me is read with GET and the refresh path takes POST.
        // The wrong method would be refused before the token is looked at.
        const std::string method = std::string(c.path) == "/v1/me" ? "GET" : "POST";
        // The token argument stays empty, so the case's headers alone say who is calling. The
        // clock stands still in the loop: both tokens are alive, and the swapped ones are refused
        // for their kind, not their age.
        const auto r = s.send(method, c.path, {}, {}, c.headers);
        EXPECT_EQ(r.status, 401) << c.name;
        EXPECT_EQ(errorCode(r), c.code) << c.name;
    }

    // The refresh token itself runs out too.
    s.clock.advance(seconds(3600));
    EXPECT_EQ(s.send("POST", "/v1/auth/refresh", {}, {}, {{"x-refresh-token", a.refreshToken.toStdString()}})
                  .status,
              401);
}

TEST_F(AuthTest, LogoutEndsOnlyThatSession)
{
    const SignedIn first = s.signIn("a@b.test");
    // Can follow at once because signIn() moves the clock past the cool-down. The result is a
    // second session of the same account.
    const SignedIn second = s.signIn("a@b.test");
    // Logout is given just the access token, yet the session's refresh token must die with it, as
    // checked below.
    ASSERT_EQ(s.send("POST", "/v1/auth/logout", {}, first.accessToken).status, 200);
    EXPECT_EQ(s.send("GET", "/v1/me", {}, first.accessToken).status, 401);
    EXPECT_EQ(
        s.send("POST", "/v1/auth/refresh", {}, {}, {{"x-refresh-token", first.refreshToken.toStdString()}})
            .status,
        401);
    EXPECT_EQ(s.send("GET", "/v1/me", {}, second.accessToken).status, 200);
}

TEST_F(AuthTest, UndeliverableCodeIsNotKeptAndCanBeAskedForAgain)
{
    s.mailbox.failing = true;
    EXPECT_EQ(s.send("POST", "/v1/auth/email/request", {{"email", "a@b.test"}}).status, 503);
    s.mailbox.failing = false;
    // The clock has not moved since the failed mail. Had that attempt started a cool-down, this
    // request would get 429.
    EXPECT_EQ(s.send("POST", "/v1/auth/email/request", {{"email", "a@b.test"}}).status, 200);
}

// Works on EmailCodeBook directly, without the service around it, since 400 draws through requests
// would add nothing to the check.
TEST(CodeBook, CodesAreUniformlyDrawnDigits)
{
    // Draws enough codes that a constant or a skewed generator is caught:
    // every digit shows up in every position.
    ManualClock clock;
    AuthSettings settings;
    // With no cool-down, 400 codes can be requested for one address while the clock stands still.
    settings.codeCooldownSeconds = 0;
    EmailCodeBook book(clock, settings);
    // Indexed by position in the code, then by digit.
    std::array<std::array<int, 10>, 6> seen {};
    for (int i = 0; i < 400; ++i) {
        const QString code = book.request("x@y.test").code;
        // Fatal on purpose: the loop below reads six characters and must not run on a shorter
        // code.
        ASSERT_EQ(code.size(), 6);
        for (int p = 0; p < 6; ++p)
            ++seen[p][code.at(p).digitValue()];
    }
    // With 400 draws each digit is expected about 40 times per position, with a standard deviation
    // of 6. The bound of 10 lies five deviations lower, so an even generator practically never
    // fails here, while a digit left out of a position does.
    for (const auto &position : seen) {
        for (int count : position)
            EXPECT_GT(count, 10);
    }
}

} // namespace
