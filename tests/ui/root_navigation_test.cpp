#include "app/update_check.h"
#include "app/update_service.h"
#include "fake_shell.h"
#include "fake_sign_in_steps.h"
#include "l10n/locale_notifier.h"
#include "platform/qt/quick_window_manager.h"
#include "ui/login/login_view_model.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvik;
using namespace talvik::screens;
using namespace std::chrono_literals;

namespace {

// The root window over fake holders: nobody signed in, English, a version
// check that finds `latest` (by default nothing newer) once the test lets a
// second of virtual time pass, and sign-in steps that sign in anybody.
class RootNavigation : public ::testing::Test {
protected:
    explicit RootNavigation(const VersionInfo &latest
                            = VersionInfo(QStringLiteral("0.1.0"), std::nullopt, false))
        : shell(FakeShell::processWide())
        , check(shell.checkFinding(latest, 1s))
    {
        shell.container().localeProvider().select(QStringLiteral("en"));
        QmlServices services;
        services.auth = &shell.container().authStateProvider();
        services.locale = &shell.container().localeProvider();
        services.updateCheck = check.get();
        services.updateService = &shell.container().updateService();
        services.clock = &shell.clock();
        services.signInSteps = &steps;
        prepareUserInterface(engine, services);
        engine.load(QUrl(QStringLiteral("qrc:/Talvik/App/TalvikApp.qml")));
        root = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        // The window's size and flags, as the client's start gives them.
        windowManager.attach(root);
        windowManager.prepare();
    }

    QQuickItem *navigator() const { return root->property("navigator").value<QQuickItem *>(); }
    int depth() const { return navigator()->property("depth").toInt(); }
    QString currentScreen() const
    {
        auto *item = navigator()->property("currentItem").value<QQuickItem *>();
        return item ? item->objectName() : QString();
    }
    void finishCheck()
    {
        shell.clock().advance(1s);
        QCoreApplication::processEvents();
    }
    bool waitForScreen(const QString &name)
    {
        return QTest::qWaitFor([&] { return navigator() && currentScreen() == name; }, 3000);
    }

    FakeShell &shell;
    std::unique_ptr<UpdateCheck> check;
    test::FakeSignInSteps steps {shell.clock()};
    QQmlApplicationEngine engine;
    QQuickWindow *root = nullptr;
    QuickWindowManager windowManager;
};

} // namespace

TEST_F(RootNavigation, SplashWaitsForTheCheckThenGivesWayToTheSignInScreen)
{
    ASSERT_TRUE(root);
    QCoreApplication::processEvents();
    EXPECT_EQ(currentScreen(), QStringLiteral("splashScreen"));
    finishCheck();
    ASSERT_TRUE(waitForScreen(QStringLiteral("loginScreen")));
    EXPECT_EQ(depth(), 1);
}

// A shown window leaves the splash only after drawing a frame.
TEST_F(RootNavigation, ShownWindowLeavesTheSplashAfterAFrame)
{
    ASSERT_TRUE(root);
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root));
    finishCheck();
    ASSERT_TRUE(waitForScreen(QStringLiteral("loginScreen")));
    EXPECT_EQ(depth(), 1);
}

// The first frame needs only the splash picture: the navigator and its
// screens (Qt Quick Controls among them) are built once it has been drawn.
TEST_F(RootNavigation, ShownWindowDrawsItsFirstFrameBeforeBuildingTheNavigator)
{
    ASSERT_TRUE(root);
    bool navigatorAtFirstFrame = true;
    QObject::connect(
        root, &QQuickWindow::frameSwapped, root, [&] { navigatorAtFirstFrame = navigator() != nullptr; },
        Qt::SingleShotConnection);
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator() != nullptr; }, 3000));
    EXPECT_FALSE(navigatorAtFirstFrame);
    EXPECT_EQ(currentScreen(), QStringLiteral("splashScreen"));
}

TEST_F(RootNavigation, SignOutLeavesTheSignInScreenAloneOnTheStack)
{
    ASSERT_TRUE(root);
    finishCheck();
    ASSERT_TRUE(waitForScreen(QStringLiteral("loginScreen")));
    // Screens opened on top of it, as the main screen and settings would be.
    QQmlComponent page(&engine);
    page.setData("import QtQuick\nItem { objectName: \"page\" }", QUrl());
    QJSValue stack = engine.toScriptValue(navigator());
    for (int i = 0; i < 2; ++i)
        stack.property(QStringLiteral("push")).callWithInstance(stack, {engine.toScriptValue(&page)});
    ASSERT_EQ(depth(), 3);
    ASSERT_EQ(currentScreen(), QStringLiteral("page"));

    QObject *watch = root->findChild<QObject *>(QStringLiteral("signOutWatch"));
    ASSERT_TRUE(watch);
    QMetaObject::invokeMethod(watch, "signedOut");

    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(currentScreen(), QStringLiteral("loginScreen"));
}

TEST_F(RootNavigation, OnlyAChangeOfTheResolvedLanguageRebuildsTheNavigator)
{
    ASSERT_TRUE(root);
    finishCheck();
    ASSERT_TRUE(waitForScreen(QStringLiteral("loginScreen")));
    QPointer<QQuickItem> first = navigator();

    // "system" on an English system while English is shown: the same language.
    shell.container().localeProvider().select(QStringLiteral("system"));
    QCoreApplication::processEvents();
    EXPECT_EQ(navigator(), first.data());

    shell.container().localeProvider().select(QStringLiteral("ru"));
    ASSERT_TRUE(waitForScreen(QStringLiteral("loginScreen")));
    EXPECT_NE(navigator(), first.data());
    EXPECT_EQ(depth(), 1);
}

namespace {

// The backend requires a newer version than the running one.
class RequiredUpdate : public RootNavigation {
protected:
    RequiredUpdate()
        : RootNavigation(VersionInfo(QStringLiteral("9.0.0"), FakeShell::unreachableInstallerUrl(), true))
    {
    }

    // The current screen is the first one, showing the forced update.
    bool forcedUpdateShown() const
    {
        auto *current = navigator()->property("currentItem").value<QQuickItem *>();
        if (!current || current->objectName() != QStringLiteral("splashScreen"))
            return false;
        auto *screen = current->findChild<QQuickItem *>(QStringLiteral("forceUpdateScreen"));
        return screen && screen->isVisible();
    }
    QString focused() const
    {
        return root->activeFocusItem() ? root->activeFocusItem()->objectName() : QString();
    }
};

} // namespace

// Signing out (a session the backend ended) and in again while an update is
// required leads back to the forced update, not to the main screen.
TEST_F(RequiredUpdate, SigningOutAndInAgainLeadsBackToTheForcedUpdate)
{
    ASSERT_TRUE(root);
    finishCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forcedUpdateShown(); }, 3000));

    QObject *watch = root->findChild<QObject *>(QStringLiteral("signOutWatch"));
    ASSERT_TRUE(watch);
    QMetaObject::invokeMethod(watch, "signedOut");
    ASSERT_EQ(currentScreen(), QStringLiteral("loginScreen"));

    auto *model = navigator()->property("currentItem").value<QQuickItem *>()->findChild<LoginViewModel *>();
    ASSERT_TRUE(model);
    model->typeEmail(QStringLiteral("user@example.com"));
    model->sendCode();
    shell.clock().advance(test::FakeSignInSteps::requestTime);
    model->typeCode(QStringLiteral("123456"));
    model->verifyCode();
    shell.clock().advance(test::FakeSignInSteps::requestTime);
    ASSERT_TRUE(model->inStep2());
    shell.clock().advance(10s);

    ASSERT_TRUE(QTest::qWaitFor([&] { return forcedUpdateShown(); }, 3000));
    EXPECT_EQ(depth(), 1) << "nothing to go back to";
}

// The forced update works from the keyboard: its button has the focus and
// Enter starts the installation.
TEST_F(RequiredUpdate, EnterStartsTheUpdate)
{
    ASSERT_TRUE(root);
    root->show();
    root->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root));
    finishCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forcedUpdateShown(); }, 3000));
    EXPECT_EQ(focused(), QStringLiteral("force-update-button"));

    QSignalSpy started(&shell.container().updateService(), &UpdateService::installingChanged);
    QSignalSpy failed(&shell.container().updateService(), &UpdateService::installFailed);
    QTest::keyClick(root, Qt::Key_Return);
    EXPECT_GE(started.count(), 1);
    // The download fails on the closed port; waiting for that keeps it from
    // being in flight when the test program ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 5000));
}
