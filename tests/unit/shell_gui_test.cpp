// The window manager and the tray icon over the real Qt classes, on the
// offscreen platform.

#include "platform/qt/quick_window_manager.h"
#include "platform/qt/widget_system_tray.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvik;

TEST(QuickWindowManager, CloseOnlyRaisesTheRequestWhilePrevented)
{
    // Declared before the manager, so the window outlives the object that holds its pointer.
    QQuickWindow window;
    QuickWindowManager manager;
    manager.attach(&window);
    QSignalSpy requests(&manager, &WindowManager::closeRequested);

    manager.setPreventClose(true);
    manager.showAndFocus();
    ASSERT_TRUE(window.isVisible());
    window.close(); // the title bar's close button
    // The close was turned into one request and the window stayed open; whoever receives the
    // signal decides what happens.
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(window.isVisible());

    manager.setPreventClose(false);
    window.close();
    // The count stays at 1: an allowed close goes straight through without asking.
    EXPECT_EQ(requests.size(), 1);
    EXPECT_FALSE(window.isVisible());
}

TEST(QuickWindowManager, PrepareGivesTheFramelessStartGeometry)
{
    QQuickWindow window;
    // Starts from another size and maximized, so prepare() has to change both for the checks below
    // to hold.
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
    // Integer centres round down: pixels 0 to 1279 have their centre at 639, not 639.5, so a
    // centred window can be one pixel off.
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
    // Set while no window exists, so the manager has to remember it and apply it to the window
    // built later.
    manager.setPreventClose(true);
    manager.hide();
    EXPECT_EQ(builds, 0);

    manager.showAndFocus();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(1280, 679)) << "prepared as at a shown start";
    // Created after the first show, so the single request counted below comes from the close.
    QSignalSpy requests(&manager, &WindowManager::closeRequested);
    window.close();
    EXPECT_EQ(requests.size(), 1) << "the window is attached: close is still prevented";

    manager.hide();
    manager.showAndFocus();
    // Hiding keeps the window, so the second show finds it and does not call the builder again.
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(window.isVisible());
}

TEST(WidgetSystemTray, MenuEntriesReportTheirKeys)
{
    WidgetSystemTray tray;
    QSignalSpy clicks(&tray, &SystemTray::itemClicked);
    // This first menu exists to be replaced: had the second been appended, there would be six
    // actions, not three.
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
    // The signal carries the entry's key, "connect", and not its visible text, so labels can be
    // translated without touching the handlers.
    actions[2]->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("connect"));
}

TEST(WidgetSystemTray, MonochromeIconStandsOutOnTheThemesShade)
{
    const QString glyphPath = QStringLiteral(TALVIK_TRAY_GLYPH);
    const QImage glyph = QImage(glyphPath).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(glyph.isNull());
    // A point inside the shape and one outside it.
    QPoint inside(-1, -1);
    // Scans row by row for the first fully opaque pixel; both loops stop once it is found, and x
    // stays -1 if there is none. Half-transparent edge pixels are passed over because their colour
    // may be altered by rounding.
    for (int y = 0; y < glyph.height() && inside.x() < 0; ++y)
        for (int x = 0; x < glyph.width() && inside.x() < 0; ++x)
            if (qAlpha(glyph.pixel(x, y)) == 255)
                inside = QPoint(x, y);
    ASSERT_GE(inside.x(), 0);
    // The corner serves as the outside point, and the next line makes sure it really is
    // transparent in this glyph.
    const QPoint outside(0, 0);
    ASSERT_EQ(qAlpha(glyph.pixel(outside)), 0);

    struct Theme {
        const char *name;
        QColor window;
        QColor text;
    };
    const Theme themes[] = {
        {"dark", QColor(0x20, 0x20, 0x20), QColor(0xf0, 0xf0, 0xf0)},
        {"light", QColor(0xf6, 0xf6, 0xf6), QColor(0x1a, 0x1a, 0x1a)},
    };
    // The palette belongs to the whole application, so it is saved here and restored after the
    // loop.
    const QPalette original = QApplication::palette();
    WidgetSystemTray tray;
    // The icon is set once, before the loop, so the palette change alone must recolour it.
    tray.setMonochromeIcon(glyphPath);
    // Each theme in turn, as a desktop switching its theme while the client runs.
    for (const Theme &theme : themes) {
        SCOPED_TRACE(theme.name);
        QPalette palette;
        palette.setColor(QPalette::Window, theme.window);
        palette.setColor(QPalette::WindowText, theme.text);
        QApplication::setPalette(palette);
        // Asking for the glyph's own size avoids scaling, so both sample points still fall on the
        // same pixels.
        const QImage shown
            = tray.icon().pixmap(glyph.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), glyph.size());
        // The shape takes the theme's text colour, for example 0xf0 grey on the dark 0x20
        // background, while the outside stays transparent.
        EXPECT_EQ(shown.pixelColor(inside), theme.text);
        EXPECT_EQ(qAlpha(shown.pixel(outside)), 0);
    }
    QApplication::setPalette(original);
}

int main(int argc, char **argv)
{
    // Qt reads this variable while the application object is constructed, so it must be set first;
    // the tests then run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // One application object serves all the tests, and it must be a QApplication because the
    // tray's menu is a widget.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
