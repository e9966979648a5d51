/*
 * Checks the hand-over from the sign-in screen to the main screen at the end of step 2. Both tests
 * sign in through the view model on virtual time and stop one millisecond before the change, then
 * advance that last millisecond and deliver the deferred deletes. The first uses a small navigator
 * scene and checks that the sign-in screen and its model are gone; the second loads the real main
 * screen and checks that it still reacts after that.
 */
#include "sign_in_navigator.h"
#include "fake_main_view.h"
#include "fake_shell.h"
#include "fake_sign_in_steps.h"
#include "fake_tunnel_view.h"
#include "l10n/l10n.h"
#include "platform/fake/virtual_clock.h"
#include "ui/login/login_view_model.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;
using talvik::test::FakeSignInSteps;

namespace {

// Signs in with the scripted steps and lets the preparing sequence run to the
// last millisecond before it asks for the main screen.
void signInToTheLastMoment(LoginViewModel &model, VirtualClock &clock)
{
    // Each request needs its own advance: the code is typed only after the first one has been
    // answered, and the preparing sequence starts only after the second. The final 8399 ms and the
    // caller's 1 ms add up to the 8400 ms at which the main screen is due.
    model.typeEmail(QStringLiteral("user@example.com"));
    model.sendCode();
    clock.advance(FakeSignInSteps::requestTime);
    model.typeCode(QStringLiteral("123456"));
    model.verifyCode();
    clock.advance(FakeSignInSteps::requestTime);
    clock.advance(8399ms);
}

TEST(LoginScreen, EndOfStep2LeavesOnlyTheMainScreen)
{
    screens::FakeShell &shell = screens::FakeShell::processWide();
    detail::setCurrentLanguage(AppLanguage::English);
    VirtualClock &clock = shell.clock();
    FakeSignInSteps steps(clock);
    auto check = shell.checkThatNeverEnds();
    QmlServices services;
    services.auth = &shell.container().authStateProvider();
    services.updateCheck = check.get();
    services.clock = &clock;
    services.signInSteps = &steps;
    QQmlApplicationEngine engine;
    prepareUserInterface(engine, services);
    engine.loadData(test::kSignInNavigatorQml);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    ASSERT_NE(window, nullptr);
    auto *navigator = window->findChild<QQuickItem *>("navigator");
    // A QPointer turns null when its object is destroyed, which is how the end of the test can
    // tell that the model was deleted.
    QPointer<LoginViewModel> model = window->findChild<LoginViewModel *>();
    ASSERT_TRUE(navigator && model);

    signInToTheLastMoment(*model, clock);
    QCoreApplication::processEvents();
    // One millisecond early the sign-in screen must still be current; without this check a change
    // that came too soon would pass unnoticed.
    EXPECT_EQ(navigator->property("currentItem").value<QQuickItem *>()->objectName(),
              QStringLiteral("loginScreen"));

    clock.advance(1ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(navigator->property("currentItem").value<QQuickItem *>()->objectName(), QStringLiteral("home"));
    EXPECT_EQ(navigator->property("depth").toInt(), 1) << "nothing to go back to";
    // An object released with deleteLater() goes when its deferred delete event is delivered. No
    // event loop is running here, so the event is sent explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(model.isNull()) << "the sign-in screen and its model are released";
}

// The real main screen after a real end of step 2: it must stay alive once
// the sign-in screen that asked for it is gone (its bindings and handlers
// must still follow the values they show).
constexpr auto realHomeQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Talvik.Login
Window {
    width: 1280
    height: 679
    StackView {
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Component { LoginScreen {} }
    }
}
)";

TEST(LoginScreen, TheMainScreenItMakesLivesOnWithoutIt)
{
    detail::setCurrentLanguage(AppLanguage::English);
    screens::FakeShell *shell = &screens::FakeShell::processWide();
    VirtualClock &clock = shell->clock();
    FakeSignInSteps steps(clock);
    auto check = shell->checkThatNeverEnds();
    screens::FakeMainView mainView(clock);
    mainView.answer = screens::FakeMainView::Answer::Never;
    screens::FakeTunnelView tunnel;
    QmlServices services = shell->services(*check, mainView, tunnel);
    services.signInSteps = &steps;
    // Declared after the steps, the check and the two views, so the engine and its QML are
    // destroyed before the objects they use.
    QQmlApplicationEngine engine;
    prepareUserInterface(engine, services);
    engine.loadData(realHomeQml);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    ASSERT_NE(window, nullptr);
    auto *model = window->findChild<LoginViewModel *>();
    ASSERT_TRUE(model);

    signInToTheLastMoment(*model, clock);
    clock.advance(1ms);
    QCoreApplication::processEvents();
    // Completes the removal of the sign-in screen before the main screen is examined. Without it
    // the old screen could still be alive, and the checks below would prove nothing about life
    // without it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *list = window->findChild<QQuickItem *>(QStringLiteral("regionList"));
    ASSERT_TRUE(list) << "the main screen replaced the sign-in screen";
    // The list exists but is hidden at this point, so its later appearance shows a binding
    // updating after the sign-in screen was deleted.
    EXPECT_FALSE(list->isVisible());

    // The region list arrives after the sign-in screen is gone.
    clock.advance(std::chrono::hours(25));
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->isVisible());
}

} // namespace
