/*
 * Checks the settings panel at two levels: its model with recorded callbacks, and its QML in a
 * real window driven from the keyboard. The screen fixture hands the fake shell's services to the
 * engine, loads a scene and finds items by object name; the fixtures derived from it change the
 * scene or the offered release. The selected page is held in the main view state rather than in
 * the panel, so tests read and set it there and then look at the page title. The shell is shared
 * by the whole process, so the Kill Switch test puts its flag back at the end.
 */
#include "app/update_check.h"
#include "app/wait_for.h"
#include "fake_main_view.h"
#include "fake_shell.h"
#include "fake_tunnel_view.h"
#include "main_screen_scene.h"
#include "platform/fake/virtual_clock.h"
#include "services/auth_notifier.h"
#include "services/security_service.h"
#include "ui/settings/settings_panel_model.h"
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

// The panel alone in a window, for tests that need no main screen around it; it is the fixture's
// default scene.
const QByteArray panelScene = R"(
import QtQuick
import Talvik.Settings
Window {
    width: 1100
    height: 620
    SettingsPanel { anchors.fill: parent }
}
)";


TEST(SettingsPanelRules, AvatarLetterAndFaqAddress)
{
    // An empty or blank email gives the question mark. Otherwise the first character is put in
    // upper case, beyond ASCII too (é becomes É), and a digit stays as it is.
    const std::pair<const char *, const char *> letters[] = {
        {"", "?"}, {"  ", "?"}, {"alice@example.test", "A"}, {"élodie@example.test", "É"}, {"1st@x.test", "1"}};
    for (const auto &[email, letter] : letters)
        EXPECT_EQ(SettingsPanelModel::avatarLetterFor(QString::fromUtf8(email)), QString::fromUtf8(letter)) << email;
    EXPECT_EQ(SettingsPanelModel::faqUrl(QStringLiteral("talvik.example")).toString(),
              QStringLiteral("https://talvik.example/#faq"));
}

TEST(SettingsPanelRules, SignOutAndTheOutsideLinks)
{
    using namespace std::chrono_literals;
    // This clock moves when advance() is called, so a sign-out stays unfinished for as long as the
    // test needs. The clock, the counter and the list are declared before the model because its
    // callbacks hold references to them.
    VirtualClock clock;
    int logouts = 0;
    QList<QUrl> opened;
    SettingsPanelModel model({
        .auth = nullptr,
        // A sign-out that takes a second of the clock.
        .logout =
            [&logouts, &clock] {
                ++logouts;
                return clock.sleep(1s);
            },
        .openUrl = [&opened](QUrl url) { opened.append(url); },
        .webSiteDomain = QStringLiteral("talvik.example"),
        .supportChatUrl = QStringLiteral("https://chat.talvik.example/support"),
    });
    // With no auth source there is no email, which gives the same letter as an empty one.
    EXPECT_EQ(model.avatarLetter(), QStringLiteral("?"));
    model.signOut();
    model.signOut();
    EXPECT_EQ(logouts, 1) << "a second tap while signing out asks nothing more";
    // Ends the one-second sleep; the event loop then has to run so that the model can notice the
    // end and accept another sign-out.
    clock.advance(1s);
    QCoreApplication::processEvents();
    model.signOut();
    EXPECT_EQ(logouts, 2) << "a finished sign-out does not block the next one";
    // Ends the second sign-out too, so nothing is still waiting on the clock when the locals are
    // destroyed.
    clock.advance(1s);

    model.openFaq();
    model.openSupport();
    EXPECT_EQ(opened, (QList<QUrl> {QUrl(QStringLiteral("https://talvik.example/#faq")),
                                    QUrl(QStringLiteral("https://chat.talvik.example/support"))}));
}

// The panel over the fake shell's services, with outside links recorded.
class SettingsPanelScreen : public ::testing::Test {
protected:
    // With `offered`, the version check finds that release at once; without,
    // it never ends.
    explicit SettingsPanelScreen(const QByteArray &scene = panelScene,
                                 const std::optional<VersionInfo> &offered = std::nullopt)
        : shell(FakeShell::processWide())
        , check(offered ? shell.checkFinding(*offered) : shell.checkThatNeverEnds())
        , mainView(shell.clock())
    {
        // The services are handed over as plain pointers into the shell and this fixture, so both
        // must outlive the engine that uses them.
        AppContainer &container = shell.container();
        QmlServices services;
        services.auth = &container.authStateProvider();
        services.locale = &container.localeProvider();
        services.updateCheck = check.get();
        services.updateService = &container.updateService();
        services.clock = &shell.clock();
        services.mainView = &mainView.state();
        services.tunnel = &tunnel;
        services.api = &container.apiClient();
        services.security = &container.securityService();
        services.autostart = &container.autostartService();
        services.vpnSettings = &container.vpnSettingsService();
        services.preferences = container.platform().preferences.get();
        services.processes = container.platform().processRunner.get();
        services.webSiteDomain = QStringLiteral("talvik.example");
        services.supportChatUrl = QStringLiteral("https://chat.talvik.example/");
        services.openUrl = [this](QUrl url) { opened.append(url); };
        // Latencies from the fake lists: nothing leaves the machine.
        services.latencyProbe = [this](QString host) { return mainView.probe(host); };
        // Has to come before loadData(), since the scene's bindings are evaluated while it loads
        // and already need the services.
        prepareUserInterface(engine, services);
        engine.loadData(scene);
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        // A fatal assertion cannot be used in a constructor. A scene that fails to load leaves the
        // window null, and the tests assert on that before anything else.
        if (window) {
            window->show();
            window->requestActivate();
            // Key clicks reach an item through the window's active focus, so the window must be
            // active before a test presses anything.
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        }
        QCoreApplication::processEvents();
    }

    // Searches the window's objects on each call and gives null if there is no match. Look an item
    // up again after a page change, because the old page's items may have been deleted.
    QQuickItem *item(const QString &name) const { return window->findChild<QQuickItem *>(name); }
    QString pageTitle() const
    {
        // The shown page is reached through the `item` property of its holder. If either is absent
        // the title is empty, so a comparison fails instead of crashing.
        auto *content = item(QStringLiteral("settingsContent"));
        auto *page = content ? content->property("item").value<QQuickItem *>() : nullptr;
        return page ? page->property("title").toString() : QString();
    }
    // Uses focus and Space rather than a click, so a passing test also shows that the item works
    // from the keyboard. A name that is not found fails the test but does not stop the caller.
    void press(const QString &name)
    {
        QQuickItem *target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        target->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Space);
        QCoreApplication::processEvents();
    }

    FakeShell &shell;
    std::unique_ptr<UpdateCheck> check;
    FakeMainView mainView;
    FakeTunnelView tunnel;
    QList<QUrl> opened;
    // Declared after the members the QML refers to, so it is destroyed before them, and the items
    // with it.
    QQmlApplicationEngine engine;
    // Owned by the engine as a root object of the scene; never delete it here.
    QQuickWindow *window = nullptr;
};

TEST_F(SettingsPanelScreen, OpensOnTheVpnPageAndTheKeyboardChoosesPagesAndLinks)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(pageTitle(), QStringLiteral("VPN settings"));

    press(QStringLiteral("settings-nav-dns"));
    // Covers both halves of the path: the press writes the index, and the panel shows the page for
    // that index.
    EXPECT_EQ(mainView.state().settingsIndexProvider().value(), int(MainViewState::DnsPage));
    EXPECT_EQ(pageTitle(), QStringLiteral("DNS servers"));
    EXPECT_TRUE(item(QStringLiteral("settings-nav-dns"))->property("selected").toBool());

    // The features panel opens the split page through the same value.
    mainView.state().settingsIndexProvider().setValue(MainViewState::KillSwitchPage);
    QCoreApplication::processEvents();
    EXPECT_EQ(pageTitle(), QStringLiteral("Kill Switch"));

    press(QStringLiteral("settings-link-faq"));
    press(QStringLiteral("settings-link-support"));
    EXPECT_EQ(opened, (QList<QUrl> {QUrl(QStringLiteral("https://talvik.example/#faq")),
                                    QUrl(QStringLiteral("https://chat.talvik.example/"))}));
    EXPECT_EQ(mainView.state().settingsIndexProvider().value(), int(MainViewState::KillSwitchPage))
        << "outside links select nothing";
}

TEST_F(SettingsPanelScreen, TheKillSwitchRowIsOneFocusStopThatReadsAsACheckBox)
{
    ASSERT_NE(window, nullptr);
    // Switched on by hand, as a test run may have no screen reader attached to do it.
    QAccessible::setActive(true);
    mainView.state().settingsIndexProvider().setValue(MainViewState::KillSwitchPage);
    // The page may not be built yet, so the row is looked up again on each try. The starting
    // position is read only after the row reports `known`.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *row = item(QStringLiteral("settings-killswitch-toggle"));
        return row && row->property("known").toBool();
    }));
    QQuickItem *row = item(QStringLiteral("settings-killswitch-toggle"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(row);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Enable Kill Switch"));
    // Not assumed to be off: the flag lives in the shared shell, so the checks below compare
    // against the position found.
    const bool before = accessible->state().checked;

    press(QStringLiteral("settings-killswitch-toggle"));
    EXPECT_NE(accessible->state().checked, before);
    const bool stored = talvik::waitFor(shell.container().securityService().killSwitchEnabled());
    EXPECT_EQ(stored, !before);
    // Turns the flag off again for later tests over the same shell.
    talvik::waitFor(shell.container().securityService().setKillSwitch(false));
}

// The backend names a newer release whose name holds markup.
class SettingsPanelWithOffer : public SettingsPanelScreen {
protected:
    // The release has no installer address, as nothing is installed here, and it is not required.
    SettingsPanelWithOffer()
        : SettingsPanelScreen(panelScene,
                              VersionInfo(QStringLiteral("9.0.0 <b>beta</b>"), std::nullopt, false))
    {
    }
};

// The backend's texts are shown as they are, never as rich text: the update
// card names the release with its markup written out.
TEST_F(SettingsPanelWithOffer, TheOfferedReleaseIsShownAsPlainText)
{
    ASSERT_NE(window, nullptr);
    // The card depends on the result of the check, so the check is started before the page is
    // opened.
    check->ensureStarted();
    mainView.state().settingsIndexProvider().setValue(MainViewState::AboutPage);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *card = item(QStringLiteral("updateCard"));
        return card && card->isVisible();
    }));

    int shown = 0;
    // findChildren() goes through all levels of the card. The class is compared by name because
    // QQuickText is not part of Qt's public C++ interface.
    for (QQuickItem *text : item(QStringLiteral("updateCard"))->findChildren<QQuickItem *>()) {
        if (!text->inherits("QQuickText")
            || !text->property("text").toString().contains(QLatin1String("<b>beta</b>")))
            continue;
        ++shown;
        // The default format of a Text item guesses from the content and would render these tags
        // as bold type, so the item must ask for plain text itself.
        EXPECT_EQ(text->property("textFormat").toInt(), int(Qt::PlainText))
            << text->property("text").toString().toStdString();
    }
    // Without this count the test would also pass if the loop had matched no item at all.
    EXPECT_EQ(shown, 1);
}

// The whole main screen: the panel comes and goes with the settings tab.
class MainScreenSettings : public SettingsPanelScreen {
protected:
    MainScreenSettings()
        : SettingsPanelScreen(test::kMainScreenSceneQml)
    {
    }
};

TEST_F(MainScreenSettings, TheSelectedPageOutlivesThePanel)
{
    ASSERT_NE(window, nullptr);
    // This state belongs to the fixture and not to the QML tree, which is why the selected page
    // can survive the panel's removal.
    MainViewState &view = mainView.state();
    view.mainNavTabProvider().setValue(MainViewState::SettingsTab);
    QCoreApplication::processEvents();
    EXPECT_EQ(pageTitle(), QStringLiteral("VPN settings")) << "the first opening shows the VPN page";

    // The features panel opens the split page; the user goes to the regions and back.
    view.settingsIndexProvider().setValue(MainViewState::SplitPage);
    view.mainNavTabProvider().setValue(MainViewState::RegionsTab);
    QCoreApplication::processEvents();
    // processEvents() does not carry out deferred deletions. Sent by hand, they remove the old
    // panel before the lookup, which could otherwise still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(item(QStringLiteral("settingsPanel")));
    view.mainNavTabProvider().setValue(MainViewState::SettingsTab);
    QCoreApplication::processEvents();
    EXPECT_EQ(pageTitle(), QStringLiteral("Split tunneling"));
    view.settingsIndexProvider().setValue(MainViewState::VpnPage);
    view.mainNavTabProvider().setValue(MainViewState::RegionsTab);
}

} // namespace
