#include "l10n/l10n.h"
#include "local_sign_in.h"
#include "platform/fake/virtual_clock.h"
#include "ui/login/login_view_model.h"
#include "ui/login/sign_in_steps.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;
using talvik::test::spinUntil;

namespace {

// The sign-in screen's model over the application's sign-in state, against a
// real talvik-service on loopback. The screen's own waits run on a virtual
// clock.
class LoginAgainstLocalService : public ::testing::Test {
protected:
    static void SetUpTestSuite() { trustTestCertificateAuthority(); }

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

    test::LocalSignIn backend;
    VirtualClock screenClock;
    LoginViewModel model {std::make_unique<AuthNotifierSignInSteps>(backend.auth), screenClock};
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

    verify(backend.service.latestCode(email));
    ASSERT_TRUE(model.inStep2()) << model.error().toStdString();
    ASSERT_TRUE(backend.auth.state().user().has_value());
    EXPECT_EQ(backend.auth.state().user()->email(), email);
    EXPECT_TRUE(backend.secure.values().contains(QStringLiteral("device_id")));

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

    const QString right = backend.service.latestCode(email);
    verify(right == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000"));
    EXPECT_FALSE(model.inStep2());
    EXPECT_FALSE(model.error().isEmpty());
    EXPECT_EQ(model.error(), backend.auth.state().error().value_or(QString()));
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
