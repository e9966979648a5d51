// The window manager and the tray icon over the real Qt classes, on the
// offscreen platform.

#include "platform/qt/quick_window_manager.h"
#include "platform/qt/widget_system_tray.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvik;

TEST(QuickWindowManager, CloseOnlyRaisesTheRequestWhilePrevented)
{
    QQuickWindow window;
    QuickWindowManager manager;
    manager.attach(&window);
    QSignalSpy requests(&manager, &WindowManager::closeRequested);

    manager.setPreventClose(true);
    manager.showAndFocus();
    ASSERT_TRUE(window.isVisible());
    window.close(); // the title bar's close button
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(window.isVisible());

    manager.setPreventClose(false);
    window.close();
    EXPECT_EQ(requests.size(), 1);
    EXPECT_FALSE(window.isVisible());
}

TEST(QuickWindowManager, PrepareGivesTheFramelessStartGeometry)
{
    QQuickWindow window;
    window.resize(300, 200);
    window.setWindowState(Qt::WindowMaximized);
    QuickWindowManager manager;
    manager.attach(&window);
    manager.prepare();
    EXPECT_TRUE(window.flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.windowStates(), Qt::WindowNoState);
    EXPECT_EQ(window.size(), QSize(1280, 679));
    EXPECT_EQ(window.minimumSize(), QSize(1100, 560));
    EXPECT_FALSE(window.isVisible());
    const QRect area = window.screen()->availableGeometry();
    // Centred on the screen's free area, to a pixel of rounding.
    const QPoint offset = window.geometry().center() - area.center();
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
}

// Started hidden in the tray, the window is made by the first show only:
// hiding or closing before that makes nothing, and later shows reuse it.
TEST(QuickWindowManager, BuildsTheWindowOnTheFirstShowOnly)
{
    QQuickWindow window;
    int builds = 0;
    QuickWindowManager manager;
    manager.buildOnFirstShow([&] {
        ++builds;
        return &window;
    });
    manager.setPreventClose(true);
    manager.hide();
    EXPECT_EQ(builds, 0);

    manager.showAndFocus();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(1280, 679)) << "prepared as at a shown start";
    QSignalSpy requests(&manager, &WindowManager::closeRequested);
    window.close();
    EXPECT_EQ(requests.size(), 1) << "the window is attached: close is still prevented";

    manager.hide();
    manager.showAndFocus();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(window.isVisible());
}

TEST(WidgetSystemTray, MenuEntriesReportTheirKeys)
{
    WidgetSystemTray tray;
    QSignalSpy clicks(&tray, &SystemTray::itemClicked);
    tray.setMenu({{QStringLiteral("status"), QStringLiteral("Connected"), false},
                  TrayMenuItem::line(),
                  {QStringLiteral("quit"), QStringLiteral("Quit")}});
    tray.setMenu({{QStringLiteral("status"), QStringLiteral("Not connected"), false},
                  TrayMenuItem::line(),
                  {QStringLiteral("connect"), QStringLiteral("Connect to VPN")}});
    const QList<QAction *> actions = tray.menu().actions();
    ASSERT_EQ(actions.size(), 3); // rebuilt, not appended
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Not connected"));
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    actions[2]->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("connect"));
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
