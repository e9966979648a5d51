#include "screen_hold.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace talvik::screens;

// Only a clickable area that no accessible control surrounds is reported;
// areas inside a control, areas that only hover, areas that say they are not
// controls, and hidden or disabled ones are not.
TEST(PointerOnlyControls, FindsClickableAreasNoScreenReaderReaches)
{
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
Window {
    width: 200; height: 200
    Rectangle { objectName: "bareButton"; width: 20; height: 20
        MouseArea { anchors.fill: parent } }
    Rectangle { objectName: "bareTap"; width: 20; height: 20
        TapHandler {} }
    Rectangle { width: 20; height: 20
        Accessible.role: Accessible.Button; Accessible.name: "Named"
        Item { MouseArea { anchors.fill: parent } } }
    Rectangle { width: 20; height: 20
        Accessible.role: Accessible.StaticText; Accessible.name: "Only a text"
        MouseArea { objectName: "underText"; anchors.fill: parent } }
    MouseArea { width: 20; height: 20; acceptedButtons: Qt.NoButton; hoverEnabled: true }
    MouseArea { objectName: "ignored"; width: 20; height: 20; Accessible.ignored: true }
    MouseArea { width: 20; height: 20; visible: false }
    MouseArea { width: 20; height: 20; enabled: false }
})");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    ASSERT_TRUE(window);

    const QStringList found = pointerOnlyControls(window->contentItem());

    EXPECT_EQ(found.join(QLatin1Char('|')).toStdString(),
              "bareButton > QQuickMouseArea|bareTap|QQuickRectangle > underText");
}
