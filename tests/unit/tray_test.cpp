// The tray service: the menu per status and when it is rebuilt, the clicks,
// the window's close button, and quitting.

#include "vpn_test_fixture.h"

#include "app/tray_service.h"
#include "l10n/l10n.h"
#include "platform/fake/fake_system_tray.h"
#include "platform/fake/fake_window_manager.h"

using namespace talvik;
using namespace talvik::test;

namespace {

// The current language is global, so a test that changes it must put it back. The destructor sets
// English, not the language found before, which matches what the fixture sets up.
struct LanguageGuard {
    explicit LanguageGuard(AppLanguage language) { detail::setCurrentLanguage(language); }
    ~LanguageGuard() { detail::setCurrentLanguage(AppLanguage::English); }
};

// Separators appear as "-", so a comparison also pins where they stand and not just which entries
// exist.
QStringList keys(const QList<TrayMenuItem> &items)
{
    QStringList result;
    for (const TrayMenuItem &item : items)
        result.append(item.separator ? QStringLiteral("-") : item.key);
    return result;
}

// Separators are left out here, so positions in this list differ from those in keys().
QStringList labels(const QList<TrayMenuItem> &items)
{
    QStringList result;
    for (const TrayMenuItem &item : items) {
        if (!item.separator)
            result.append(item.label);
    }
    return result;
}

// Runs the tray service on fake tray and window objects, with the connection side taken from
// VpnFixture. The two fakes are declared before the service because it receives them in its
// initialiser, and members are built in declaration order and destroyed in reverse.
class Tray : public VpnFixture {
protected:
    // The language is set before init, since init builds the first menu and its labels are fixed
    // at that moment.
    void SetUp() override
    {
        VpnFixture::SetUp();
        detail::setCurrentLanguage(AppLanguage::English);
        make();
        service.init(*notifier);
    }

    // A failed ASSERT leaves just this helper, not the calling test, which then goes on to its own
    // checks.
    void connectNode(const char *id = "n1")
    {
        run(notifier->connect(sampleServer(id)));
        ASSERT_EQ(state().status(), VpnStatus::Connected);
    }

    FakeSystemTray tray;
    FakeWindowManager window;
    TrayService service {tray, window};
};

} // namespace

TEST(TrayMenu, ItemsAndLabelsPerStatusInBothLanguages)
{
    struct Case {
        AppLanguage language;
        bool connected, connecting;
        QStringList keys;
        QStringList labels;
    };
    // While connecting there is no action to offer, so the two separators around it stand side by
    // side.
    const Case cases[] = {
        {AppLanguage::English,
         true,
         false,
         {"status", "-", "disconnect", "-", "show", "-", "quit"},
         {"Connected", "Disconnect", "Open window", "Quit"}},
        {AppLanguage::English,
         false,
         true,
         {"status", "-", "-", "show", "-", "quit"},
         {"Connecting...", "Open window", "Quit"}},
        {AppLanguage::English,
         false,
         false,
         {"status", "-", "connect", "-", "show", "-", "quit"},
         {"Not connected", "Connect to VPN", "Open window", "Quit"}},
        {AppLanguage::Russian,
         true,
         false,
         {"status", "-", "disconnect", "-", "show", "-", "quit"},
         {"Подключено", "Отключиться", "Открыть окно", "Выйти"}},
        {AppLanguage::Russian,
         false,
         true,
         {"status", "-", "-", "show", "-", "quit"},
         {"Подключение...", "Открыть окно", "Выйти"}},
        {AppLanguage::Russian,
         false,
         false,
         {"status", "-", "connect", "-", "show", "-", "quit"},
         {"Не подключено", "Подключиться к VPN", "Открыть окно", "Выйти"}},
    };
    for (const Case &c : cases) {
        // Scoped to one pass of the loop, and set before menuItems, which picks its labels by the
        // current language.
        LanguageGuard language(c.language);
        const QList<TrayMenuItem> items = TrayService::menuItems(c.connected, c.connecting);
        EXPECT_EQ(keys(items), c.keys);
        EXPECT_EQ(labels(items), c.labels);
        EXPECT_FALSE(items.first().enabled); // the status line is never clicked
    }
}

TEST_F(Tray, MenuIsRebuiltOnlyWhenConnectedOrConnectingFlips)
{
    // The one build made by init in SetUp; the counts below continue from it.
    EXPECT_EQ(tray.menuBuilds, 1);
    EXPECT_EQ(keys(tray.menu)[2], QStringLiteral("connect"));

    connectNode(); // disconnected → connecting → connected
    // Two flips on top of the first build: 1 + 2 = 3.
    EXPECT_EQ(tray.menuBuilds, 3);
    EXPECT_EQ(tray.menu.first().label, QStringLiteral("Connected"));

    // Session ticks, counters and the public address publish new states
    // without touching the menu; so does a language change.
    {
        LanguageGuard russian(AppLanguage::Russian);
        advance(3s);
    }
    EXPECT_EQ(tray.menuBuilds, 3);

    // The watchdog's recovery: connected → connecting → connected.
    backend.probeAnswers = false;
    // Long enough for the watchdog to notice the failing probes and start its recovery; answering
    // again lets the next five seconds finish it. Both flips rebuild the menu, from 3 to 5.
    advance(20s);
    backend.probeAnswers = true;
    advance(5s);
    ASSERT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(tray.menuBuilds, 5);

    run(notifier->disconnect());
    // Disconnecting costs a single rebuild, as connected goes straight to disconnected.
    EXPECT_EQ(tray.menuBuilds, 6);
    EXPECT_EQ(tray.menu.first().label, QStringLiteral("Not connected"));
}

TEST_F(Tray, ConnectRetriesTheNodeInTheStateOrShowsTheWindow)
{
    // Nothing in the state: the user chooses in the window.
    tray.click(QStringLiteral("connect"));
    settle();
    // preventClose comes from the service's start, so the click itself added just showAndFocus.
    EXPECT_EQ(window.calls, QStringList({"preventClose", "showAndFocus"}));
    EXPECT_TRUE(backend.credentialsCalls.isEmpty());

    // A node lost after connecting stays in the state: it is tried again.
    connectNode("n7");
    tunnel.emitStage(QStringLiteral("no_connection"));
    ASSERT_EQ(state().status(), VpnStatus::Disconnected);
    tray.click(QStringLiteral("connect"));
    advance(5s);
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    // One request from connectNode and one from the click, which proves a fresh attempt and not a
    // leftover connection.
    ASSERT_EQ(backend.credentialsCalls.size(), 2);
    EXPECT_EQ(backend.credentialsCalls.last().nodeId, QStringLiteral("n7"));

    // After a disconnect the state has no node any more.
    tray.click(QStringLiteral("disconnect"));
    advance(5s);
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
    // Drops the earlier calls, so the comparison below sees the effect of this click alone.
    window.calls.clear();
    tray.click(QStringLiteral("connect"));
    settle();
    EXPECT_EQ(window.calls, QStringList({"showAndFocus"}));
}

TEST_F(Tray, WindowIsShownByLeftClickAndShowAndHiddenByClose)
{
    tray.leftClick();
    EXPECT_TRUE(window.visible);
    connectNode();
    // With preventClose in force the close button merely hides the window, and neither the
    // connection nor the menu changes.
    window.requestClose();
    EXPECT_FALSE(window.visible);
    EXPECT_TRUE(window.preventClose);
    EXPECT_FALSE(window.destroyed);
    EXPECT_EQ(state().status(), VpnStatus::Connected);
    EXPECT_EQ(tray.menu.first().label, QStringLiteral("Connected"));
    tray.click(QStringLiteral("show"));
    EXPECT_TRUE(window.visible);
}

TEST_F(Tray, QuitWhileConnectedDisconnectsBeforeTheWindowGoes)
{
    connectNode();
    // Holds the disconnect open for a second, so the state between the new status and the stopped
    // tunnel can be observed.
    tunnel.delays.insert(QStringLiteral("stop"), 1s);
    tray.click(QStringLiteral("quit"));
    settle();
    // The disconnect is still stopping the tunnel: the window waits for it.
    EXPECT_EQ(state().status(), VpnStatus::Disconnected);
    EXPECT_TRUE(tunnel.running);
    EXPECT_FALSE(window.destroyed);
    EXPECT_FALSE(tray.destroyed);

    advance(2s);
    EXPECT_FALSE(tunnel.running);
    // Quitting through a disconnect also removes the remembered server from the store.
    EXPECT_FALSE(store.values().contains(QString(kLastServerIdKey)));
    EXPECT_TRUE(tray.destroyed);
    // The order matters: closing has been prevented since the start, so it is allowed again before
    // the window is destroyed. mid() takes the last two calls and leaves out the earlier ones.
    EXPECT_EQ(window.calls.mid(window.calls.size() - 2), QStringList({"allowClose", "destroy"}));
}

TEST_F(Tray, QuitWhileConnectingLeavesTheTunnelAlone)
{
    // The slow credentials keep the attempt in Connecting while quit is clicked; start() is used
    // because the connect must not be waited for.
    backend.credentialsDelay = 2s;
    start(notifier->connect(sampleServer("n1")));
    ASSERT_EQ(state().status(), VpnStatus::Connecting);
    // Snapshot of the tunnel calls so far, compared after quitting to show that quit sent neither
    // a stop nor anything else.
    const QStringList before = tunnel.methods();
    tray.click(QStringLiteral("quit"));
    settle();
    EXPECT_TRUE(window.destroyed);
    EXPECT_TRUE(tray.destroyed);
    EXPECT_EQ(tunnel.methods(), before);
    EXPECT_EQ(state().status(), VpnStatus::Connecting);
}
