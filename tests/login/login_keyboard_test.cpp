/*
 * Drives the sign-in screen with key events and checks where the focus goes, what the fields
 * accept and which names assistive tools are given. A test calls open() first, which wires the
 * scripted steps and the shell's services into the engine, loads the QML and fills `window` and
 * `model`; the other helpers work on those. Key presses travel through the window to the focused
 * control, and the view model passes the request to the steps. A request then stays pending on the
 * virtual clock until answer() moves that clock, so a test can look at the screen before and after
 * the reply.
 */
#include "accessible_controls.h"
#include "fake_shell.h"
#include "fake_sign_in_steps.h"
#include "l10n/l10n.h"
#include "sign_in_navigator.h"
#include "ui/login/login_view_model.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMap>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;
using talvik::test::AccessibleControl;
using talvik::test::FakeSignInSteps;

namespace {


// The sign-in screen in a shown window, driven only through its keyboard,
// over scripted sign-in steps and a version check that never ends.
class SignInKeyboard : public ::testing::Test {
protected:
    // Must run before any other helper, because `window` and `model` are null until the QML has
    // loaded. The language is a parameter since it is set before the screen is built.
    void open(AppLanguage language)
    {
        detail::setCurrentLanguage(language);
        QmlServices services;
        services.auth = &shell.container().authStateProvider();
        services.locale = &shell.container().localeProvider();
        services.updateCheck = check.get();
        services.updateService = &shell.container().updateService();
        services.clock = &shell.clock();
        services.signInSteps = &steps;
        prepareUserInterface(engine, services);
        engine.loadData(test::kSignInNavigatorQml);
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        ASSERT_TRUE(window);
        window->show();
        window->requestActivate();
        // The window has to be active before keys are sent: the tests read the active focus item
        // straight after this, and the first one expects the e-mail field to hold it already.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        model = window->findChild<LoginViewModel *>();
        ASSERT_TRUE(model);
    }

    // Gives an empty string when nothing in the window has the focus, so a lost focus shows up as
    // a failed comparison and not as a crash.
    QString focused() const { return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window, key, modifiers);
    }
    // Sends one key click per character to whatever has the focus. toLatin1() gives 0 for a
    // character outside Latin-1, so this suits plain text such as addresses and digits.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    // A request of the scripted steps takes a second of virtual time.
    void answer()
    {
        // Advancing the clock by exactly requestTime wakes the sleeping request; the event pass
        // afterwards delivers what it queued, so the focus and the model can be checked at once.
        shell.clock().advance(FakeSignInSteps::requestTime);
        QCoreApplication::processEvents();
    }
    QQuickItem *item(const char *name) const { return window->findChild<QQuickItem *>(QLatin1String(name)); }
    // The names met when pressing `key` from the focused control until the
    // focus comes back to it.
    QStringList tabCycle(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The start is listed once, at the front, and not again when the focus returns to it:
        // controls A, B and C give {A, B, C} when started from A.
        const QString start = focused();
        QStringList met {start};
        // The limit keeps a focus that never returns to its start from hanging the test. The
        // result then holds 21 names, the start and 20 more, and fails the comparison with the
        // expected list.
        for (int i = 0; i < 20; ++i) {
            press(Qt::Key_Tab, modifiers);
            if (focused() == start)
                return met;
            met.append(focused());
        }
        return met;
    }

    // The shell is shared by the whole process, so its clock keeps the time earlier tests advanced
    // it to; tests move it by amounts and don't rely on its absolute value. The engine is declared
    // after the check and the steps so that it is destroyed before them, while the objects its QML
    // uses still exist.
    screens::FakeShell &shell = screens::FakeShell::processWide();
    std::unique_ptr<UpdateCheck> check = shell.checkThatNeverEnds();
    FakeSignInSteps steps {shell.clock()};
    QQmlApplicationEngine engine;
    // Both pointers are looked up in the engine's object tree by open() and belong to that tree,
    // so the fixture does not delete them.
    QQuickWindow *window = nullptr;
    LoginViewModel *model = nullptr;
};

TEST_F(SignInKeyboard, TheWholeSignInWithTheKeyboardAlone)
{
    open(AppLanguage::English);
    EXPECT_EQ(focused(), QStringLiteral("signin-email"));

    type(QStringLiteral("user@example.com"));
    press(Qt::Key_Return);
    // The request sleeps on the virtual clock, so the screen stays busy however long the real key
    // handling takes, until answer() is called.
    EXPECT_TRUE(model->busy());
    answer();
    ASSERT_TRUE(model->codeSent());
    EXPECT_EQ(focused(), QStringLiteral("signin-code")) << "the code step starts in the code field";

    type(QStringLiteral("123456"));
    // Return submitted the e-mail and Enter, the keypad's key, submits the code, so both keys are
    // covered.
    press(Qt::Key_Enter);
    answer();
    EXPECT_TRUE(model->inStep2());
    ASSERT_EQ(steps.verifications.size(), 1);
    EXPECT_EQ(steps.verifications[0], std::make_pair(QStringLiteral("user@example.com"), QStringLiteral("123456")));
}

// Tab goes through the controls in reading order, the title bar's window
// buttons first, and Shift+Tab goes back the same way.
TEST_F(SignInKeyboard, TabFollowsTheReadingOrderOfBothEntries)
{
    open(AppLanguage::English);
    const QStringList emailEntry {"signin-email", "signin-email-paste", "signin-submit", "titlebar-minimize",
                                  "titlebar-maximize", "titlebar-close"};
    EXPECT_EQ(tabCycle(), emailEntry);
    // A backward cycle begins at the same control and then runs from the end: e-mail, close,
    // maximize, minimize, submit, paste. So the reversed list drops its last entry, the e-mail
    // field, and gets it back at the front.
    QStringList backwards(emailEntry.rbegin(), emailEntry.rend() - 1);
    backwards.prepend(emailEntry.first());
    EXPECT_EQ(tabCycle(Qt::ShiftModifier), backwards);

    type(QStringLiteral("user@example.com"));
    press(Qt::Key_Return);
    answer();
    // During the cool-down "Send again" is not offered; afterwards it is.
    EXPECT_EQ(tabCycle(), QStringList({"signin-code", "signin-code-paste", "signin-submit", "signin-other-email",
                                       "titlebar-minimize", "titlebar-maximize", "titlebar-close"}));
    // Moves past the whole cool-down, after which "signin-send-again" joins the cycle between the
    // other-email link and the title bar.
    shell.clock().advance(std::chrono::seconds(LoginViewModel::cooldownSeconds));
    QCoreApplication::processEvents();
    EXPECT_EQ(tabCycle(), QStringList({"signin-code", "signin-code-paste", "signin-submit", "signin-other-email",
                                       "signin-send-again", "titlebar-minimize", "titlebar-maximize",
                                       "titlebar-close"}));

    // "Use another email" by the keyboard: back in the e-mail field.
    while (focused() != QStringLiteral("signin-other-email"))
        press(Qt::Key_Tab);
    press(Qt::Key_Space);
    EXPECT_FALSE(model->codeSent());
    EXPECT_EQ(focused(), QStringLiteral("signin-email"));
}

// Ctrl+V in the code field does what the paste button does: the digits of
// the clipboard, at most six, replace the field; without a digit nothing
// changes.
TEST_F(SignInKeyboard, PastingIntoTheCodeFieldKeepsOnlyTheFirstSixDigits)
{
    open(AppLanguage::English);
    type(QStringLiteral("user@example.com"));
    press(Qt::Key_Return);
    answer();
    ASSERT_EQ(focused(), QStringLiteral("signin-code"));
    auto *field = item("signin-code");

    // The cases share one field and run in order. The last two expect "987" because the fourth
    // left it there, so moving or removing a row changes what they must expect.
    const struct {
        const char *clipboard;
        const char *field;
    } cases[] = {
        {"123456", "123456"},
        {"Your code: 12-34-56.", "123456"},
        {"12345678", "123456"},
        {" 9 8 7 ", "987"},
        {"no digits", "987"},
        {"", "987"},
    };
    for (const auto &c : cases) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        QTest::keySequence(window, QKeySequence::Paste);
        EXPECT_EQ(field->property("text").toString(), QLatin1String(c.field)) << "clipboard: " << c.clipboard;
        // The field and the model are compared separately, so text shown in the field but not
        // passed on to the model would also fail.
        EXPECT_EQ(model->code(), QLatin1String(c.field)) << "clipboard: " << c.clipboard;
    }
}

// An error line appears in room kept for it: nothing under the field moves.
TEST_F(SignInKeyboard, AnErrorMovesNothing)
{
    open(AppLanguage::English);
    auto *submit = item("signin-submit");
    // Scene coordinates include the offsets of all parent items, so a shift of the surrounding
    // layout is noticed as well as one of the button itself.
    const QPointF before = submit->mapToScene(QPointF(0, 0));

    type(QStringLiteral("not an address"));
    press(Qt::Key_Return);
    // No answer() is needed here: the malformed address is refused without waiting for a request.
    ASSERT_FALSE(model->error().isEmpty());
    EXPECT_EQ(submit->mapToScene(QPointF(0, 0)), before);

    // A long message from the server, which takes two lines.
    steps.requestFailure = QStringLiteral("The service is busy right now and cannot send a code to this "
                                          "address; wait a few minutes and then ask for a new code again");
    // Selects the rejected text so that typing replaces it; otherwise the new address would be
    // added to "not an address".
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("user@example.com"));
    press(Qt::Key_Return);
    answer();
    ASSERT_EQ(model->error(), *steps.requestFailure);
    EXPECT_EQ(submit->mapToScene(QPointF(0, 0)), before);
}

class SignInNames : public SignInKeyboard, public ::testing::WithParamInterface<AppLanguage> {};

// What a screen reader finds on both entries: every control named, the
// fields by their hints and the main button by the text it shows.
TEST_P(SignInNames, EveryControlHasANameInTheLanguageShown)
{
    open(GetParam());
    const bool english = GetParam() == AppLanguage::English;

    // Takes a fresh snapshot at each call, since names change with the screen's state. The name
    // check comes before the insert, so controls sharing an object name are each checked even
    // though the map keeps just the last of them.
    auto namesOf = [this] {
        QMap<QString, AccessibleControl> byObject;
        for (const AccessibleControl &control : test::accessibleControls(*window)) {
            EXPECT_FALSE(control.name.trimmed().isEmpty())
                << "unnamed control " << control.objectName.toStdString() << " role " << control.role;
            byObject.insert(control.objectName, control);
        }
        return byObject;
    };

    auto email = namesOf();
    // A missing control makes value() return a default entry, whose empty name fails the name
    // comparison below.
    EXPECT_EQ(email.value("signin-email").role, QAccessible::EditableText);
    EXPECT_EQ(email.value("signin-email").name, english ? "Email address" : "Электронная почта");
    EXPECT_EQ(email.value("signin-submit").role, QAccessible::Button);
    EXPECT_EQ(email.value("signin-submit").name, english ? "Get code" : "Получить код");
    EXPECT_EQ(email.value("titlebar-close").name, english ? "Close" : "Закрыть");
    EXPECT_EQ(email.value("titlebar-maximize").name, english ? "Maximize" : "Развернуть");
    EXPECT_FALSE(email.contains("signin-code")) << "the hidden entry is not offered";

    type(QStringLiteral("user@example.com"));
    press(Qt::Key_Return);
    // Checked before answer(), while the request is still pending and the button shows its
    // progress text.
    EXPECT_EQ(namesOf().value("signin-submit").name, english ? "Sending the code..." : "Отправляем код...");
    answer();
    auto code = namesOf();
    EXPECT_EQ(code.value("signin-code").name, english ? "Code from the email" : "Код из письма");
    EXPECT_EQ(code.value("signin-other-email").role, QAccessible::Link);
    EXPECT_EQ(code.value("signin-other-email").name, english ? "Use another email" : "Другая почта");
    EXPECT_FALSE(code.contains("signin-email"));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SignInNames, ::testing::Values(AppLanguage::English, AppLanguage::Russian),
                         [](const ::testing::TestParamInfo<AppLanguage> &info) {
                             // The language code becomes the test's name suffix, which googletest
                             // limits to letters, digits and underscores.
                             return languageCode(info.param).toStdString();
                         });

} // namespace
