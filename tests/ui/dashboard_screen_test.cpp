/*
 * Loads the real dashboard QML into a window and works it as a user would, with mouse clicks, key
 * presses and accessibility queries. The fixture collects service pointers from a fake shell, but
 * puts its own fake tunnel in place, which supplies the state and records each connect and
 * disconnect request. A test calls the show helper once with a tunnel state, finds items by object
 * name, acts on them, and then reads the tunnel's counters or the accessible state.
 */
#include "app/main_view/main_view_state.h"
#include "fake_shell.h"
#include "fake_tunnel_view.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvik;
using namespace talvik::screens;

namespace {

// The dashboard in a window over the fake shell, with a tunnel whose state
// the test sets; what a screen reader sees is read through the
// accessibility interfaces.
class DashboardScreen : public ::testing::Test {
protected:
    // The services struct holds bare pointers into the shell, the tunnel and the update check, so
    // it has to be filled before the window is shown and its targets must outlive the engine.
    DashboardScreen()
    {
        AppContainer &container = shell.container();
        services.auth = &container.authStateProvider();
        services.locale = &container.localeProvider();
        services.updateService = &container.updateService();
        services.clock = &shell.clock();
        services.mainView = &container.mainViewState();
        services.tunnel = &tunnel;
        services.security = &container.securityService();
        services.autostart = &container.autostartService();
        services.vpnSettings = &container.vpnSettingsService();
        services.updateCheck = check.get();
    }

    QQuickWindow *show(const VpnState &state)
    {
        // The order matters: loading creates the QML objects at once, so both the state and the
        // engine's services must be in place by then.
        tunnel.setState(state);
        prepareUserInterface(engine, services);
        engine.loadData("import QtQuick\nimport Talvik.Main\n"
                        "Window { width: 770; height: 639; visible: true; Dashboard { anchors.fill: parent } }");
        // If the QML fails to load, the list of root objects is empty and this is null, which is
        // why callers assert on the window first.
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (window) {
            // An ASSERT macro returns without a value and so can't be used in a function that
            // returns the window; a failed wait is reported and the test goes on.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }

    static QAccessibleInterface *accessible(QQuickWindow *window, const char *objectName)
    {
        auto *item = window->findChild<QQuickItem *>(QString::fromLatin1(objectName));
        // Null when no item has that object name.
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }

    static void press(QQuickWindow *window, const char *objectName, Qt::Key key)
    {
        auto *item = window->findChild<QQuickItem *>(QString::fromLatin1(objectName));
        ASSERT_TRUE(item) << objectName;
        // Key events go to the window's active focus item, so the item takes focus before the key
        // is sent.
        item->forceActiveFocus();
        QTest::keyClick(window, key);
    }

    FakeShell shell {AppLanguage::English};
    std::unique_ptr<UpdateCheck> check = shell.checkThatNeverEnds();
    FakeTunnelView tunnel;
    QmlServices services;
    // Last member, so the engine and its QML objects are destroyed before the tunnel, the update
    // check and the shell they use.
    QQmlApplicationEngine engine;
};

} // namespace

TEST_F(DashboardScreen, ConnectedOffersDisconnectAndTheCircleTakesNoTaps)
{
    const Region germany = Region().copyWith(
        {.slug = QStringLiteral("de"), .displayName = QStringLiteral("Germany"), .countryCode = QStringLiteral("DE")});
    QQuickWindow *window = show(VpnState().copyWith({.status = VpnStatus::Connected, .region = germany}));
    ASSERT_TRUE(window);

    QAccessibleInterface *button = accessible(window, "dashboard-connect");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Disconnect"));
    press(window, "dashboard-connect", Qt::Key_Space);
    EXPECT_EQ(tunnel.disconnects, 1);

    auto *circle = window->findChild<QQuickItem *>(QStringLiteral("dashboard-circle"));
    ASSERT_TRUE(circle);
    // The mouse event takes window coordinates, so the circle's centre is mapped from its own
    // coordinates to the scene. While connected the click must cause no request, neither for a
    // server nor for a region.
    QTest::mouseClick(window, Qt::LeftButton, {}, circle->mapToScene(QPointF(circle->width() / 2, circle->height() / 2)).toPoint());
    EXPECT_TRUE(tunnel.serverConnects.isEmpty());
    EXPECT_TRUE(tunnel.regionConnects.isEmpty());
}

TEST_F(DashboardScreen, DisconnectedCircleAndButtonConnectToTheStatesServer)
{
    const Server amsterdam(QStringLiteral("nl-1"), QStringLiteral("Amsterdam 1"), QStringLiteral("Amsterdam"),
                           QStringLiteral("NL"), std::nullopt);
    // Only the server is set, and the default status already allows connecting. The server has no
    // endpoint, which doesn't prevent the request.
    QQuickWindow *window = show(VpnState().copyWith({.server = amsterdam}));
    ASSERT_TRUE(window);

    auto *circle = window->findChild<QQuickItem *>(QStringLiteral("dashboard-circle"));
    ASSERT_TRUE(circle);
    QTest::mouseClick(window, Qt::LeftButton, {}, circle->mapToScene(QPointF(circle->width() / 2, circle->height() / 2)).toPoint());
    ASSERT_EQ(tunnel.serverConnects.size(), 1);
    EXPECT_EQ(tunnel.serverConnects.first(), amsterdam);

    EXPECT_EQ(accessible(window, "dashboard-connect")->text(QAccessible::Name), QStringLiteral("Connect"));
    press(window, "dashboard-connect", Qt::Key_Return);
    // One request came from the circle and one from the button, both for a server since the state
    // has no region.
    EXPECT_EQ(tunnel.serverConnects.size(), 2);
    EXPECT_TRUE(tunnel.regionConnects.isEmpty());
}

TEST_F(DashboardScreen, FeatureRowsAreCheckBoxesThatToggleFromTheKeyboard)
{
    QQuickWindow *window = show(VpnState());
    ASSERT_TRUE(window);
    QAccessibleInterface *killSwitch = accessible(window, "feature-killswitch");
    ASSERT_TRUE(killSwitch);
    EXPECT_EQ(killSwitch->role(), QAccessible::CheckBox);
    EXPECT_EQ(killSwitch->text(QAccessible::Name), QStringLiteral("Kill Switch"));
    EXPECT_FALSE(killSwitch->state().checked);

    press(window, "feature-killswitch", Qt::Key_Space);
    // Lets queued events run before the checked state is read through a new query.
    QCoreApplication::processEvents();
    EXPECT_TRUE(accessible(window, "feature-killswitch")->state().checked);
    // The split row opens a settings page instead of toggling, so it is announced as a button.
    EXPECT_EQ(accessible(window, "feature-split")->role(), QAccessible::Button);
}
