/*
 * Checks when a window counts as on screen, first as a plain mapping from QWindow visibility to a
 * bool, then through a real QML window in which an item binds to WindowActivity.shown. The second
 * test takes one window through its states in turn, so each expectation builds on the step before.
 */
#include "ui/components/window_activity.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvik;

// Only a window that is shown and not minimised counts as on screen.
TEST(WindowActivity, OnScreenOnlyWhenShownAndNotMinimised)
{
    EXPECT_FALSE(windowOnScreen(QWindow::Hidden));
    EXPECT_FALSE(windowOnScreen(QWindow::Minimized));
    EXPECT_TRUE(windowOnScreen(QWindow::Windowed));
    EXPECT_TRUE(windowOnScreen(QWindow::Maximized));
    EXPECT_TRUE(windowOnScreen(QWindow::FullScreen));
    EXPECT_TRUE(windowOnScreen(QWindow::AutomaticVisibility));
}

// An item sees its window never shown (started in the tray), shown, hidden,
// minimised and restored.
TEST(WindowActivity, ItemFollowsItsWindow)
{
    QQmlApplicationEngine engine;
    prepareUserInterface(engine, QmlServices {});
    // A QML Window has visible false by default, so loading it shows nothing and the first
    // expectation meets a window that was never shown.
    engine.loadData("import QtQuick\nimport Talvik.Components\n"
                    "Window { width: 100; height: 100\n"
                    "  Item { objectName: 'watcher'; property bool shown: WindowActivity.shown } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    ASSERT_TRUE(window);
    auto *watcher = window->findChild<QQuickItem *>(QStringLiteral("watcher"));
    ASSERT_TRUE(watcher);
    const auto shown = [watcher] { return watcher->property("shown").toBool(); };

    EXPECT_FALSE(shown()) << "never shown";
    window->show();
    // The wait covers only the first show; after it, shown() is read straight after each call, so
    // the property must already have followed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(shown());
    window->hide();
    EXPECT_FALSE(shown()) << "hidden";
    window->showMinimized();
    EXPECT_FALSE(shown()) << "minimised";
    window->showNormal();
    EXPECT_TRUE(shown()) << "restored";
}
