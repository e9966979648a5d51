/*
 * Drives the model behind the dashboard's feature rows against real services over in-memory stores
 * and a virtual clock. Reads and writes of the secure store take 100 ms of virtual time, which
 * opens two windows to test: before the panel has loaded, and while a row is storing. A tap flips
 * the row at once, then the value is written, then the tunnel is asked to reapply its security.
 * Tests advance the clock between these steps and look at the panel, the inner store and the
 * fakes.
 */
#include "app/autostart_service.h"
#include "app/main_view/main_view_state.h"
#include "fake_tunnel_view.h"
#include "l10n/l10n.h"
#include "platform/fake/fake_firewall.h"
#include "platform/fake/memory_autostart_entry.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/virtual_clock.h"
#include "services/security_service.h"
#include "ui/main/dashboard/features_panel_model.h"

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

// A secure store that answers every read and write 100 ms later on the
// virtual clock, so a test sees the panel before its values have arrived and
// a row while its store sequence runs.
class SlowSecureStore final : public SecureStore {
public:
    explicit SlowSecureStore(Clock &clock)
        : m_clock(clock)
    {
    }

    // The key is taken by value, so the coroutine's frame keeps its own copy across the sleep,
    // whatever happens to the caller's string.
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await m_clock.sleep(100ms);
        const std::optional<QString> value = co_await inner.read(key);
        co_return value;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await m_clock.sleep(100ms);
        co_await inner.write(key, value);
    }
    // Passed straight on, without the delay of reads and writes.
    QCoro::Task<> remove(QString key) override { return inner.remove(key); }

    // Public so that tests can seed and inspect stored values directly, with no virtual time
    // passing.
    MemorySecureStore inner;

private:
    Clock &m_clock;
};

QCoro::Task<QList<Region>> noRegions()
{
    co_return QList<Region> {};
}

QCoro::Task<QList<Server>> noServers()
{
    co_return QList<Server> {};
}

class FeaturesFixture : public ::testing::Test {
protected:
    FeaturesFixture() { detail::setCurrentLanguage(AppLanguage::English); }

    // The panel comes back with its reads still under way. Nothing has loaded until the clock is
    // advanced.
    std::unique_ptr<FeaturesPanelModel> makePanel()
    {
        return std::make_unique<FeaturesPanelModel>(
            FeaturesPanelModel::Dependencies {security, autostart, vpnSettings, tunnel, mainView, clock});
    }

    // Makes the panel and lets its reads finish.
    std::unique_ptr<FeaturesPanelModel> loadedPanel()
    {
        auto panel = makePanel();
        // Far longer than one 100 ms read, so reads that follow one another also finish.
        clock.advance(1s);
        return panel;
    }

    // Members are declared in the order they depend on each other: the store needs the clock, and
    // the services need the stores. Moving one above something it is built from would hand it an
    // object not yet constructed.
    VirtualClock clock;
    SlowSecureStore store {clock};
    FakeFirewall firewall;
    SecurityService security {store, firewall};
    MemoryPreferencesStore preferences;
    MemoryAutostartEntry entry;
    AutostartService autostart {preferences, entry, QStringLiteral("/opt/talvik/talvik")};
    VpnSettingsService vpnSettings {store};
    screens::FakeTunnelView tunnel;
    MainViewState mainView {{noRegions, noServers, QStringLiteral("1.0.0")}};
};

} // namespace

TEST_F(FeaturesFixture, RowsShowOffAndIgnoreTapsUntilTheValuesArrive)
{
    // The stored value is on, but the row shows off until it is read. The taps in between must
    // leave no trace: no flip, no message, no change of tab, and the stored "1" is still there at
    // the end.
    store.inner.values()[QString(kKillSwitchKey)] = QStringLiteral("1");
    auto panel = makePanel();

    EXPECT_FALSE(panel->loaded());
    EXPECT_FALSE(panel->killSwitch());
    panel->toggleKillSwitch();
    panel->toggleAutostart();
    panel->openSplitSettings();
    EXPECT_FALSE(panel->killSwitch());
    EXPECT_FALSE(panel->messageShown());
    EXPECT_EQ(mainView.mainNavTabProvider().value(), MainViewState::RegionsTab);

    clock.advance(1s);
    EXPECT_TRUE(panel->loaded());
    EXPECT_TRUE(panel->killSwitch());
    EXPECT_EQ(panel->killSwitchStatus(), QStringLiteral("On"));
    EXPECT_EQ(store.inner.values().value(QString(kKillSwitchKey)), QStringLiteral("1"));
}

TEST_F(FeaturesFixture, SplitRowStatus)
{
    struct Case {
        const char *mode;
        QString networks;
        bool on;
        QString english;
        QString russian;
    };
    const Case cases[] = {
        {"all", QStringLiteral("10.0.0.0/8,192.168.0.0/16"), false, QStringLiteral("All traffic"),
         QStringLiteral("Весь трафик")},
        {"include", QString(), true, QStringLiteral("Not configured"), QStringLiteral("Не настроено")},
        {"include", QStringLiteral("10.0.0.0/8"), true, QStringLiteral("Only: 1"), QStringLiteral("Только: 1")},
        {"exclude", QStringLiteral("10.0.0.0/8,172.16.0.0/12"), true, QStringLiteral("Exclusions: 2"),
         QStringLiteral("Исключений: 2")},
    };
    for (const Case &c : cases) {
        store.inner.values()[VpnSettingsService::kSplitModeKey] = QString::fromLatin1(c.mode);
        store.inner.values()[VpnSettingsService::kSplitSubnetsKey] = c.networks;
        // Each case needs a new panel, because the values are read when a panel loads.
        auto panel = loadedPanel();
        EXPECT_EQ(panel->splitOn(), c.on) << c.mode;
        EXPECT_EQ(panel->splitStatusText(), c.english) << c.mode;
        // The same panel answers in the new language, so the status text is built on each call and
        // not kept from loading.
        detail::setCurrentLanguage(AppLanguage::Russian);
        EXPECT_EQ(panel->splitStatusText(), c.russian) << c.mode;
        detail::setCurrentLanguage(AppLanguage::English);
    }
}

TEST_F(FeaturesFixture, ProtectionFlipsAtOnceThenStoresAndReapplies)
{
    auto panel = loadedPanel();
    panel->toggleKillSwitch();
    EXPECT_TRUE(panel->killSwitch());
    // The switch has flipped, but the write is still waiting out its 100 ms. The tunnel isn't
    // asked to reapply before the value is stored.
    EXPECT_FALSE(store.inner.values().contains(QString(kKillSwitchKey)));
    EXPECT_EQ(tunnel.securityReapplies, 0);

    clock.advance(100ms);
    EXPECT_EQ(store.inner.values().value(QString(kKillSwitchKey)), QStringLiteral("1"));
    EXPECT_EQ(tunnel.securityReapplies, 1);
    EXPECT_FALSE(panel->messageShown());

    panel->toggleLeakProtection();
    clock.advance(100ms);
    EXPECT_EQ(store.inner.values().value(QString(kLeakProtectionKey)), QStringLiteral("1"));
    EXPECT_EQ(tunnel.securityReapplies, 2);
}

// A row ignores taps while its own store sequence runs, so the stored flag
// always ends as the switch shows it; other rows are not held up.
TEST_F(FeaturesFixture, ASecondTapWhileTheRowIsStoringIsIgnored)
{
    auto panel = loadedPanel();
    panel->toggleKillSwitch();
    // If this tap counted, the switch would be off again while "1" was being written.
    panel->toggleKillSwitch();
    panel->toggleLeakProtection();
    EXPECT_TRUE(panel->killSwitch());
    EXPECT_TRUE(panel->leakProtection());

    clock.advance(100ms);
    EXPECT_EQ(store.inner.values().value(QString(kKillSwitchKey)), QStringLiteral("1"));
    // One reapply for each of the two rows; the ignored tap adds none.
    EXPECT_EQ(tunnel.securityReapplies, 2);

    // The first sequence has ended, so the row takes taps again and this one stores "0".
    panel->toggleKillSwitch();
    EXPECT_FALSE(panel->killSwitch());
    clock.advance(100ms);
    EXPECT_EQ(store.inner.values().value(QString(kKillSwitchKey)), QStringLiteral("0"));
}

TEST_F(FeaturesFixture, AutoConnectMessageReplacesTheEarlierOneForTwoSeconds)
{
    auto panel = loadedPanel();
    panel->toggleAutostart();
    // True with no clock advance, since autostart keeps its flags in the preferences store and not
    // in the slow one. One tap turns on both starting and connecting automatically.
    EXPECT_TRUE(autostart.autoStartEnabled());
    EXPECT_TRUE(autostart.autoConnectEnabled());
    EXPECT_TRUE(entry.record.has_value());
    EXPECT_TRUE(panel->messageShown());
    EXPECT_EQ(panel->message(), autostartMessage(true));
    EXPECT_EQ(panel->autostartStatus(), QStringLiteral("On"));

    // The first message would end at 2000 ms. The second tap comes at 1500 ms, so its message must
    // last until 3500 ms; a first timer left running would hide it 1500 ms too early.
    clock.advance(1500ms);
    panel->toggleAutostart();
    EXPECT_EQ(panel->message(), QStringLiteral("Autostart disabled"));
    EXPECT_FALSE(autostart.autoStartEnabled());
    // The second message has its own two seconds.
    clock.advance(1999ms);
    EXPECT_TRUE(panel->messageShown());
    clock.advance(1ms);
    EXPECT_FALSE(panel->messageShown());
}

TEST_F(FeaturesFixture, SplitRowOpensTheSettingsAtTheSplitPage)
{
    auto panel = loadedPanel();
    // The call that was ignored during loading now sets both the settings page and the main tab.
    // Either one alone would not bring the split page into view.
    panel->openSplitSettings();
    EXPECT_EQ(mainView.settingsIndexProvider().value(), MainViewState::SplitPage);
    EXPECT_EQ(mainView.mainNavTabProvider().value(), MainViewState::SettingsTab);
}

TEST(FeaturesTexts, AutostartMessageNamesThePlatformsStart)
{
    // The enabled text names Windows on that platform and a login to the system elsewhere. The
    // disabled text is the same on both.
    detail::setCurrentLanguage(AppLanguage::Russian);
#ifdef Q_OS_WIN
    EXPECT_EQ(autostartMessage(true), QStringLiteral("Будет запускаться при старте Windows"));
#else
    EXPECT_EQ(autostartMessage(true), QStringLiteral("Будет запускаться при входе в систему"));
#endif
    EXPECT_EQ(autostartMessage(false), QStringLiteral("Автозапуск отключён"));
    detail::setCurrentLanguage(AppLanguage::English);
}
