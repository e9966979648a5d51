#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

constexpr auto sceneQml = R"(
import QtQuick
import Talvik.App
Window {
    width: 400
    height: 300
    WindowEdges { objectName: "edges"; anchors.fill: parent }
}
)";

// The sides a press at `point` (window coordinates) hands to the window
// system: those of the one edge area under it, 0 where there is none, -1
// where two areas overlap.
int sidesAt(QQuickItem *edges, QPointF point)
{
    int sides = 0;
    int areas = 0;
    for (QQuickItem *area : edges->childItems()) {
        if (area->contains(area->mapFromScene(point))) {
            sides = area->property("sides").toInt();
            ++areas;
        }
    }
    return areas > 1 ? -1 : sides;
}

} // namespace

// The frameless window resizes like a framed one: each point of its border
// resizes the side it lies on, a corner both of its sides, the inside none;
// a maximised window has no edges to drag.
TEST(WindowEdges, TheBorderResizesItsSidesAndAMaximisedWindowHasNone)
{
    QQmlApplicationEngine engine;
    prepareUserInterface(engine, QmlServices {});
    engine.loadData(sceneQml);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem *edges = window->findChild<QQuickItem *>(QStringLiteral("edges"));
    ASSERT_TRUE(edges);
    const qreal band = edges->property("band").toReal();
    ASSERT_GT(band, 1);

    const qreal w = window->width();
    const qreal h = window->height();
    const qreal in = band / 2; // within the band
    const qreal past = band + 1; // just inside it
    struct Case {
        QPointF point;
        Qt::Edges sides;
    };
    const Case cases[] = {
        {{in, h / 2}, Qt::LeftEdge},
        {{w - in, h / 2}, Qt::RightEdge},
        {{w / 2, in}, Qt::TopEdge},
        {{w / 2, h - in}, Qt::BottomEdge},
        // Where an edge meets a corner.
        {{in, past}, Qt::LeftEdge},
        {{w - past, h - in}, Qt::BottomEdge},
        {{in, in}, Qt::TopEdge | Qt::LeftEdge},
        {{w - in, in}, Qt::TopEdge | Qt::RightEdge},
        {{in, h - in}, Qt::BottomEdge | Qt::LeftEdge},
        {{w - in, h - in}, Qt::BottomEdge | Qt::RightEdge},
        {{past, h / 2}, {}},
        {{w / 2, h / 2}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sidesAt(edges, c.point), c.sides.toInt()) << "at " << c.point.x() << "," << c.point.y();
    }

    window->showMaximized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !edges->isVisible(); }));
    window->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return edges->isVisible(); }));
}
