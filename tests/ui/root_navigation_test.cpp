#include "app/update_check.h"
#include "fake_shell.h"
#include "l10n/locale_notifier.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvik;
using namespace talvik::screens;
using namespace std::chrono_literals;

namespace {

// The root window over fake holders: nobody signed in, English, a version
// check that finds nothing once the test lets a second of virtual time pass.
class RootNavigation : public ::testing::Test {
protected:
    RootNavigation()
        : shell(FakeShell::processWide())
        , check(shell.checkFinding(VersionInfo(QStringLiteral("0.1.0"), std::nullopt, false), 1s))
    {
        shell.container().localeProvider().select(QStringLiteral("en"));
        QmlServices services;
        services.auth = &shell.container().authStateProvider();
        services.locale = &shell.container().localeProvider();
        services.updateCheck = check.get();
        services.updateService = &shell.container().updateService();
        services.clock = &shell.clock();
        prepareUserInterface(engine, services);
        engine.load(QUrl(QStringLiteral("qrc:/Talvik/App/TalvikApp.qml")));
        root = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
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
    QQmlApplicationEngine engine;
    QQuickWindow *root = nullptr;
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
