#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// A button behind the update's progress card and a snack bar, as the root
// window has them over every screen.
constexpr auto sceneQml = R"(
import QtQuick
import Talvik.Components
Window {
    width: 800
    height: 600
    property int presses: 0
    FilledButton { objectName: "behind"; width: 200; text: "Behind"; onClicked: presses++ }
    ProgressCard { objectName: "card"; anchors.fill: parent; visible: false }
    SnackBar { objectName: "snack" }
}
)";

class BlockingFocus : public ::testing::Test {
protected:
    void SetUp() override
    {
        prepareUserInterface(engine, QmlServices {});
        engine.loadData(sceneQml);
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        ASSERT_TRUE(window);
        window->show();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        item("behind")->forceActiveFocus(Qt::TabFocusReason);
    }

    QQuickItem *item(const char *name) const { return window->findChild<QQuickItem *>(QLatin1String(name)); }
    QString focused() const { return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString(); }
    int presses() const { return window->property("presses").toInt(); }

    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

} // namespace

// The progress card takes the keyboard as it takes the pointer: no key
// reaches the button behind it, Tab does not leave it, and the focus goes
// back to the button when it hides.
TEST_F(BlockingFocus, TheProgressCardHoldsEveryKeyWhileShown)
{
    item("card")->setVisible(true);
    EXPECT_EQ(focused(), QStringLiteral("card"));
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Space})
        QTest::keyClick(window, key);
    EXPECT_EQ(focused(), QStringLiteral("card"));
    EXPECT_EQ(presses(), 0);

    item("card")->setVisible(false);
    EXPECT_EQ(focused(), QStringLiteral("behind"));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(presses(), 1);
}

// A message in the snack bar takes the focus so a screen reader reads it,
// as it is (a server's text is never rich text); Escape dismisses it and
// the focus goes back.
TEST_F(BlockingFocus, TheSnackBarIsReadAndDismissedFromTheKeyboard)
{
    const QString message = QStringLiteral("<b>Down</b> for maintenance");
    QMetaObject::invokeMethod(item("snack"), "show", Q_ARG(QVariant, message));
    EXPECT_EQ(focused(), QStringLiteral("snack"));
    QAccessibleInterface *snack = QAccessible::queryAccessibleInterface(item("snack"));
    EXPECT_EQ(snack->role(), QAccessible::AlertMessage);
    EXPECT_EQ(snack->text(QAccessible::Name), message);

    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(item("snack")->isVisible());
    EXPECT_EQ(focused(), QStringLiteral("behind"));
}
