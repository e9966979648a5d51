#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvik;

// A double click anywhere on the bar, the title text included, maximises the
// window and the next one restores it; a single click does neither.
TEST(TitleBar, DoubleClickOnTheTitleMaximisesAndRestores)
{
    QQmlApplicationEngine engine;
    prepareUserInterface(engine, QmlServices {});
    engine.loadData("import QtQuick\nimport Talvik.TitleBar\n"
                    "Window { width: 800; height: 200; visible: true; WinTitleBar { width: parent.width } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // On the title text "Talvik VPN", right of the 16 + 22 + 8 pixels before it.
    const QPoint onTitle(60, 22);

    QTest::mouseClick(window, Qt::LeftButton, {}, onTitle);
    EXPECT_EQ(window->windowStates(), Qt::WindowNoState);

    QTest::mouseDClick(window, Qt::LeftButton, {}, onTitle);
    EXPECT_EQ(window->windowStates(), Qt::WindowMaximized);
    QTest::mouseDClick(window, Qt::LeftButton, {}, onTitle);
    EXPECT_EQ(window->windowStates(), Qt::WindowNoState);
}
