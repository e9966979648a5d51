/*
 * Drives LoginViewModel through sending a code, checking it and the preparing sequence, then
 * checks the ring geometry of pulseRings on its own. A test types into the model and calls an
 * action; the model passes accepted input to the fake steps, which record it and answer after
 * requestTime on the virtual clock. The model and the fake share that clock, so a result can be
 * read only after the test has advanced it, and a minute's wait takes no real time.
 */
#include "fake_sign_in_steps.h"
#include "ui/login/login_view_model.h"
#include "ui/login/pulse_rings.h"

#include "l10n/l10n.h"
#include "platform/fake/virtual_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvik;
using talvik::test::FakeSignInSteps;
using namespace std::chrono_literals;

namespace {

class LoginViewModelTest : public ::testing::Test {
protected:
    LoginViewModelTest()
    {
        // The expected texts are English and the language is global, so it is set again for each
        // test.
        detail::setCurrentLanguage(AppLanguage::English);
        auto steps = std::make_unique<FakeSignInSteps>(clock);
        // The pointer is taken before the move, which leaves steps empty.
        fake = steps.get();
        model = std::make_unique<LoginViewModel>(std::move(steps), clock);
    }

    // Requests a code for a valid address and lets the request end.
    void reachCodeEntry(const QString &email = QStringLiteral("user@example.com"))
    {
        model->typeEmail(email);
        model->sendCode();
        clock.advance(FakeSignInSteps::requestTime);
        // A failed ASSERT ends this helper only; the calling test goes on.
        ASSERT_TRUE(model->codeSent());
    }

    // Verifies a code successfully: the preparing sequence starts.
    void reachStep2()
    {
        reachCodeEntry();
        model->typeCode(QStringLiteral("123456"));
        model->verifyCode();
        clock.advance(FakeSignInSteps::requestTime);
        ASSERT_TRUE(model->inStep2());
    }

    // Declared first and so destroyed last: the model and the fake steps both use the clock.
    VirtualClock clock;
    // Owned by the model, so it is valid only until that model is reset or replaced.
    FakeSignInSteps *fake = nullptr;
    std::unique_ptr<LoginViewModel> model;
};

TEST_F(LoginViewModelTest, InvalidEmailShakesAndShowsErrorWithoutRequest)
{
    QSignalSpy shakes(model.get(), &LoginViewModel::shake);
    // Each address breaks in its own way: empty, blank, a one-letter ending, no ending, a space
    // before the @, a doubled @, nothing before the @, a space after it.
    for (const char *email : {"", "   ", "user@example.c", "user@example", "user example@mail.com",
                              "user@@mail.com", "@mail.com", "user@mail .com"}) {
        model->typeEmail(QString::fromUtf8(email));
        model->sendCode();
        EXPECT_EQ(model->error(), QStringLiteral("Enter a valid email")) << email;
        EXPECT_FALSE(model->busy()) << email;
    }
    // One shake for each of the eight addresses, counted before the further refused attempt below.
    EXPECT_EQ(shakes.count(), 8);
    EXPECT_TRUE(fake->requestedEmails.isEmpty());

    // The last bad address is still in the field, so sending is refused again, now with the
    // Russian text.
    detail::setCurrentLanguage(AppLanguage::Russian);
    model->sendCode();
    EXPECT_EQ(model->error(), QStringLiteral("Введите корректный email"));
    detail::setCurrentLanguage(AppLanguage::English);

    // A lone "u" is no valid address either: the edit itself removes the error, not a passed
    // check.
    model->typeEmail(QStringLiteral("u"));
    EXPECT_TRUE(model->error().isEmpty()) << "typing removes the error";
}

TEST_F(LoginViewModelTest, TrimmedEmailIsSentThenCodeEntryOpensWithCooldown)
{
    // Typed early so that the empty code checked below proves that a successful request clears the
    // field.
    model->typeCode(QStringLiteral("12"));
    model->typeEmail(QStringLiteral("  user@example.com \t"));
    model->sendCode();
    EXPECT_TRUE(model->busy());
    EXPECT_EQ(fake->requestedEmails, QStringList {QStringLiteral("user@example.com")});
    EXPECT_FALSE(model->codeSent());

    clock.advance(FakeSignInSteps::requestTime);
    EXPECT_FALSE(model->busy());
    EXPECT_TRUE(model->codeSent());
    EXPECT_TRUE(model->code().isEmpty());
    EXPECT_EQ(model->trimmedEmail(), QStringLiteral("user@example.com"));
    EXPECT_EQ(model->cooldown(), 60);
}

TEST_F(LoginViewModelTest, FailedCodeRequestShakesAndShowsItsText)
{
    fake->requestFailure = QStringLiteral("No internet. Check your network connection");
    QSignalSpy shakes(model.get(), &LoginViewModel::shake);
    model->typeEmail(QStringLiteral("user@example.com"));
    model->sendCode();
    clock.advance(FakeSignInSteps::requestTime);
    EXPECT_EQ(model->error(), *fake->requestFailure);
    EXPECT_EQ(shakes.count(), 1);
    EXPECT_FALSE(model->busy());
    EXPECT_FALSE(model->codeSent());
    // The cool-down starts with a successful request only.
    EXPECT_EQ(model->cooldown(), 0);
}

TEST_F(LoginViewModelTest, PasteFilters)
{
    model->pasteEmailText(QStringLiteral("  someone@mail.ru \n"));
    EXPECT_EQ(model->email(), QStringLiteral("someone@mail.ru"));
    model->pasteEmailText(QString());
    EXPECT_EQ(model->email(), QStringLiteral("someone@mail.ru")) << "an empty clipboard changes nothing";

    // The rows run in order on one model. A paste replaces the field rather than adding to it:
    // "1234" is followed by "123456", not by a mix of both. The last row relies on the "987654"
    // left by the row before.
    const struct {
        const char *clipboard;
        const char *code;
    } codes[] = {
        {"ab12cd34", "1234"}, // letters dropped
        {"12345678", "123456"}, // first six digits
        {"Your code: 98 76 54", "987654"},
        {"no digits", "987654"}, // nothing to paste: the field stays
    };
    for (const auto &c : codes) {
        model->pasteCodeText(QString::fromUtf8(c.clipboard));
        EXPECT_EQ(model->code(), QString::fromUtf8(c.code)) << c.clipboard;
    }

    model->typeCode(QStringLiteral("12a3"));
    EXPECT_EQ(model->code(), QStringLiteral("123")) << "typing keeps digits only";
}

TEST_F(LoginViewModelTest, CodeOfOtherThanSixDigitsIsRefusedWithoutRequest)
{
    reachCodeEntry();
    QSignalSpy shakes(model.get(), &LoginViewModel::shake);
    // Leaves "1234", four digits, so the check is refused before any request.
    model->pasteCodeText(QStringLiteral("code 12-34"));
    model->verifyCode();
    EXPECT_EQ(model->error(), QStringLiteral("The code is 6 digits"));
    EXPECT_EQ(shakes.count(), 1);
    EXPECT_TRUE(fake->verifications.isEmpty());

    model->pasteCodeText(QStringLiteral("code: 12-34-56"));
    EXPECT_TRUE(model->error().isEmpty()) << "a paste that fills the field removes the error";
    model->verifyCode();
    // Must hold before the first element is read below.
    ASSERT_EQ(fake->verifications.size(), 1);
    EXPECT_EQ(fake->verifications[0],
              std::pair(QStringLiteral("user@example.com"), QStringLiteral("123456")));
}

TEST_F(LoginViewModelTest, SendAgainIsOfferedExactlyAfterSixtySeconds)
{
    reachCodeEntry();
    // The countdown began at the moment reachCodeEntry ended. Seconds are rounded up: 59.999 s
    // still shows 1, and 0 comes at exactly 60 s.
    clock.advance(59s);
    EXPECT_EQ(model->cooldown(), 1);
    clock.advance(999ms);
    EXPECT_EQ(model->cooldown(), 1);
    clock.advance(1ms);
    EXPECT_EQ(model->cooldown(), 0);
    EXPECT_EQ(clock.activeTimerCount(), 0) << "the countdown stops at zero";

    model->sendCode();
    clock.advance(FakeSignInSteps::requestTime);
    EXPECT_EQ(fake->requestedEmails.size(), 2);
    EXPECT_EQ(model->cooldown(), 60);
}

TEST_F(LoginViewModelTest, AnotherEmailThenNewRequestRestartsCooldownAtSixty)
{
    reachCodeEntry();
    model->typeCode(QStringLiteral("12"));
    clock.advance(20s);
    EXPECT_EQ(model->cooldown(), 40);

    model->backToEmail();
    EXPECT_FALSE(model->codeSent());
    EXPECT_EQ(model->email(), QStringLiteral("user@example.com"));
    // Going back keeps both the address and the half-typed code.
    EXPECT_EQ(model->code(), QStringLiteral("12"));
    clock.advance(1s);
    EXPECT_EQ(model->cooldown(), 39) << "the running cool-down goes on";

    model->typeEmail(QStringLiteral("other@example.com"));
    model->sendCode();
    clock.advance(FakeSignInSteps::requestTime);
    EXPECT_TRUE(model->codeSent());
    EXPECT_EQ(model->cooldown(), 60);
    clock.advance(1s);
    // A second countdown left running would take off more than one here.
    EXPECT_EQ(model->cooldown(), 59) << "one countdown, not two";
}

TEST_F(LoginViewModelTest, NothingStartsWhileAVerificationRuns)
{
    reachCodeEntry();
    model->typeCode(QStringLiteral("123456"));
    model->verifyCode();
    // The clock is not advanced from here on, so the verification stays unanswered during the
    // calls below.
    ASSERT_TRUE(model->busy());

    model->verifyCode(); // Enter in the code field
    model->sendCode(); // "Send again"
    model->backToEmail();
    EXPECT_EQ(fake->verifications.size(), 1);
    // The one request is that of reachCodeEntry.
    EXPECT_EQ(fake->requestedEmails.size(), 1);
    EXPECT_TRUE(model->codeSent());
}

TEST_F(LoginViewModelTest, FailedVerificationShowsThePublishedError)
{
    reachCodeEntry();
    fake->signInSucceeds = false;
    QSignalSpy shakes(model.get(), &LoginViewModel::shake);

    const struct {
        std::optional<QString> published;
        QString shown;
    } cases[] = {
        {QStringLiteral("Incorrect email or password"), QStringLiteral("Incorrect email or password")},
        {std::nullopt, QStringLiteral("Something went wrong. Please try again")},
    };
    for (const auto &c : cases) {
        fake->stateError = c.published;
        model->typeCode(QStringLiteral("123456"));
        model->verifyCode();
        clock.advance(FakeSignInSteps::requestTime);
        EXPECT_EQ(model->error(), c.shown);
        EXPECT_FALSE(model->busy());
        EXPECT_TRUE(model->codeSent());
        EXPECT_FALSE(model->inStep2());
    }
    EXPECT_EQ(shakes.count(), 2);
}

TEST_F(LoginViewModelTest, PreparingSequenceFollowsItsWaitsThenGoesHome)
{
    // Watching starts before the sequence, so a signal sent too early would be counted too.
    QSignalSpy home(model.get(), &LoginViewModel::goHome);
    reachStep2();

    // Virtual time since the verification succeeded, and what shows then.
    const struct {
        milliseconds at;
        int stepIndex;
        // Times count from the start, and each change is checked 1 ms before it and when it is
        // due. The waits are 500, 1100, 1900, 3000 and 700 ms, which add up to 7200; another 1200
        // lead to the main screen at 8400.
        bool done;
    } timeline[] = {{0ms, 0, false},    {499ms, 0, false},  {500ms, 1, false},  {1599ms, 1, false},
                    {1600ms, 2, false}, {3499ms, 2, false}, {3500ms, 3, false}, {6499ms, 3, false},
                    {6500ms, 4, false}, {7199ms, 4, false}, {7200ms, 4, true},  {8399ms, 4, true}};
    milliseconds now {0};
    for (const auto &point : timeline) {
        // The clock moves by differences: from 499 to 500 ms it advances 1 ms.
        clock.advance(point.at - now);
        now = point.at;
        EXPECT_EQ(model->stepIndex(), point.stepIndex) << point.at.count();
        EXPECT_EQ(model->step2Done(), point.done) << point.at.count();
        EXPECT_EQ(home.count(), 0) << point.at.count();
    }
    clock.advance(1ms);
    EXPECT_EQ(home.count(), 1) << "the main screen at 8.4 s";
    // More time must not send the signal again.
    clock.advance(10s);
    EXPECT_EQ(home.count(), 1);
}

TEST_F(LoginViewModelTest, ClosedScreenDoesNothingMore)
{
    reachStep2();
    // Two seconds lie between the changes at 1600 and 3500 ms, so a wait is pending when the model
    // is destroyed.
    clock.advance(2s);
    model.reset();
    clock.advance(10s);
    EXPECT_EQ(clock.activeTimerCount(), 0);

    // Closed during a request: the answer arrives and is dropped.
    auto steps = std::make_unique<FakeSignInSteps>(clock);
    model = std::make_unique<LoginViewModel>(std::move(steps), clock);
    model->typeEmail(QStringLiteral("user@example.com"));
    model->sendCode();
    model.reset();
    // The moment the answer falls due, with its model already gone.
    clock.advance(FakeSignInSteps::requestTime);
    EXPECT_EQ(clock.activeTimerCount(), 0) << "no cool-down started";
}

TEST(PulseRingsRule, RingsFollowTheCurvedValue)
{
    EXPECT_TRUE(pulseRings(0, false).isEmpty());

    // A single ring at share 0.1: radius 85.5, opacity 0.162. Rings further behind would have a
    // share below zero and are left out.
    const QList<PulseRing> one = pulseRings(0.1, false);
    ASSERT_EQ(one.size(), 1);
    EXPECT_DOUBLE_EQ(one[0].radius, 80 + 55 * 0.1);
    EXPECT_DOUBLE_EQ(one[0].opacity, 0.9 * 0.18);
    EXPECT_DOUBLE_EQ(one[0].lineWidth, 1.5);

    const QList<PulseRing> three = pulseRings(0.6, true);
    ASSERT_EQ(three.size(), 3);
    // Each ring trails the one before by 0.25, giving radii 113, 99.25 and 85.5. With the flag
    // true the opacity factor is 0.3 instead of 0.18, and the line is 2 wide instead of 1.5.
    const double shares[] = {0.6, 0.35, 0.1};
    for (int i = 0; i < 3; ++i) {
        // Compared with a tolerance, as repeated subtraction need not give exactly 0.35 or 0.1.
        EXPECT_NEAR(three[i].radius, 80 + 55 * shares[i], 1e-9) << i;
        EXPECT_NEAR(three[i].opacity, (1 - shares[i]) * 0.3, 1e-9) << i;
        EXPECT_DOUBLE_EQ(three[i].lineWidth, 2.0) << i;
    }
}

} // namespace
