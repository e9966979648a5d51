#include "app/update_service.h"
#include "fake_shell.h"
#include "l10n/l10n.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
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

namespace {

// The main screen's title bar offering a newer version that is not required.
class UpdateOffer : public ::testing::Test {
protected:
    void SetUp() override
    {
        detail::setCurrentLanguage(AppLanguage::English);
        check->ensureStarted();
        ASSERT_TRUE(QTest::qWaitFor([&] { return check->finished(); }, 3000));
        QmlServices services;
        services.updateCheck = check.get();
        services.updateService = &update;
        prepareUserInterface(engine, services);
        engine.loadData("import QtQuick\nimport Talvik.TitleBar\n"
                        "Window { width: 1000; height: 100; MainTitleBar { width: parent.width } }");
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        ASSERT_TRUE(window);
        window->show();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        pill = window->findChild<QQuickItem *>(QStringLiteral("updatePill"));
        ASSERT_TRUE(pill && pill->isVisible());
    }

    QQuickItem *item(const char *name) const { return window->findChild<QQuickItem *>(QLatin1String(name)); }
    QString focused() const
    {
        return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
    }
    QString accessibleName(const char *name) const
    {
        return QAccessible::queryAccessibleInterface(item(name))->text(QAccessible::Name);
    }
    // The installation the test started has failed on the closed port, so
    // its download is not left in flight when the test program ends and the
    // next test may start one again.
    void waitUntilTheInstallationFails()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 5000));
        EXPECT_TRUE(failures.first().first().toString().startsWith(QStringLiteral("Update failed")));
    }
    void click(QQuickItem *target, QPointF at)
    {
        QTest::mouseClick(window, Qt::LeftButton, {}, target->mapToScene(at).toPoint());
    }

    screens::FakeShell &shell = screens::FakeShell::processWide();
    std::unique_ptr<UpdateCheck> check = shell.checkFinding(
        VersionInfo(QStringLiteral("9.0.0"), screens::FakeShell::unreachableInstallerUrl(), false));
    UpdateService &update = shell.container().updateService();
    QSignalSpy failures {&update, &UpdateService::installFailed};
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QQuickItem *pill = nullptr;
};

} // namespace

// Only the "Update" word starts the installation: a click anywhere else on
// the offer (its icon, the version) does nothing.
TEST_F(UpdateOffer, OnlyTheUpdateWordInstalls)
{
    QSignalSpy installs(&update, &UpdateService::installingChanged);
    click(pill, QPointF(14, pill->height() / 2));
    click(pill, QPointF(pill->width() * 0.3, pill->height() / 2));
    EXPECT_EQ(installs.count(), 0);

    QQuickItem *word = item("update-link");
    click(word, QPointF(word->width() / 2, word->height() / 2));
    EXPECT_GE(installs.count(), 1);
    waitUntilTheInstallationFails();
}

// From the keyboard: Tab goes from the offer's word to its cross and on to
// the window buttons, each named for screen readers; Enter on the word
// installs, and the maximise button says "Restore" once it has maximised.
TEST_F(UpdateOffer, TheKeyboardReachesTheOfferAndTheWindowButtons)
{
    item("update-link")->forceActiveFocus(Qt::TabFocusReason);
    QStringList order {focused()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        order.append(focused());
    }
    EXPECT_EQ(order, QStringList({"update-link", "update-dismiss", "titlebar-minimize", "titlebar-maximize",
                                  "titlebar-close"}));
    EXPECT_EQ(accessibleName("update-link"), QStringLiteral("Update"));
    EXPECT_EQ(accessibleName("update-dismiss"), QStringLiteral("Hide the update offer"));
    EXPECT_EQ(accessibleName("titlebar-minimize"), QStringLiteral("Minimize"));
    EXPECT_EQ(accessibleName("titlebar-close"), QStringLiteral("Close"));

    EXPECT_EQ(accessibleName("titlebar-maximize"), QStringLiteral("Maximize"));
    item("titlebar-maximize")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(window->windowStates(), Qt::WindowMaximized);
    EXPECT_EQ(accessibleName("titlebar-maximize"), QStringLiteral("Restore"));

    QSignalSpy installs(&update, &UpdateService::installingChanged);
    item("update-link")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_GE(installs.count(), 1);
    waitUntilTheInstallationFails();

    item("update-dismiss")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(pill->isVisible());
}
