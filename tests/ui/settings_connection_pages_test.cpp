/*
 * Drives the settings page models against the settings services over in-memory stores, with no QML
 * involved. A test builds a page, loads it, acts on it as a user would, lets the event loop run
 * and then compares what the page shows with what the service reads back. Building a second page
 * in the same test stands for opening it again: the service and its store carry over, while typed
 * text does not. The Kill Switch tests also run the takeover of an older stored flag through the
 * same security service that the page uses.
 */
#include "fake_tunnel_view.h"
#include "l10n/l10n.h"
#include "platform/fake/fake_firewall.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "services/earlier_kill_switch.h"
#include "services/security_service.h"
#include "services/vpn_settings.h"
#include "ui/settings/dns_page_model.h"
#include "ui/settings/kill_switch_page_model.h"
#include "ui/settings/vpn_page_model.h"
#include "app/wait_for.h"

#include <QCoreApplication>
#include <QTest>

#include <tuple>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// Lets a page's reads and writes over the in-memory store finish.
void settle()
{
    // Work that one pass finishes can make more work ready, so several passes are made. The count
    // is fixed and nothing is reported here: a write that needed longer shows up as a failed check
    // in the caller.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// ASSERT_TRUE leaves only this helper, so after a failed load the test is marked failed but the
// caller still runs on.
template<typename Page> void loadPage(Page &page)
{
    page.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.loaded(); }, 2000));
}

// Changes the global language for one scope and restores it on destruction, so an assertion that
// leaves the scope early cannot carry Russian texts into later checks.
class InLanguage {
public:
    // The old language is read in the initialiser, before the body replaces it; read afterwards,
    // the destructor would restore the wrong one.
    explicit InLanguage(AppLanguage language)
        : m_previous(currentLanguage())
    {
        detail::setCurrentLanguage(language);
    }
    ~InLanguage() { detail::setCurrentLanguage(m_previous); }

private:
    AppLanguage m_previous;
};

// The tunnel settings in a fresh in-memory secure store.
class TunnelSettingsPages : public ::testing::Test {
protected:
    // The tests compare labels and messages as English text, so the language is fixed here instead
    // of being taken from an earlier test.
    TunnelSettingsPages() { detail::setCurrentLanguage(AppLanguage::English); }

    // Asks the service again rather than a page, so a check shows that a write got there and not
    // merely that the page remembers it.
    VpnSettings stored() { return talvik::waitFor(service.read()); }

    // Must stay above the service built over it: members are destroyed in reverse order, so the
    // store outlives its user.
    MemorySecureStore store;
    VpnSettingsService service {store};
};

TEST_F(TunnelSettingsPages, AFreshStoreShowsTheDefaultsInBothLanguages)
{
    for (const auto &[language, keepalive, mtu] :
         {std::tuple {AppLanguage::English, "25 sec", "Auto"}, std::tuple {AppLanguage::Russian, "25 сек.", "Авто"}}) {
        // Declared before the page and so destroyed after it: the page is built, loaded and read
        // in one language.
        InLanguage shown(language);
        VpnPageModel vpn(service);
        loadPage(vpn);
        // value() gives an empty string for an index out of range, so a page with nothing selected
        // fails the comparison instead of reading past the list.
        EXPECT_EQ(vpn.keepaliveLabels().value(vpn.keepaliveIndex()), QString::fromUtf8(keepalive));
        EXPECT_EQ(vpn.mtuLabels().value(vpn.mtuIndex()), QString::fromUtf8(mtu));
    }
    EXPECT_EQ(VpnPageModel::keepaliveLabel(0), QStringLiteral("Off"));

    DnsPageModel dns(service);
    loadPage(dns);
    EXPECT_EQ(dns.selectedPreset(), 0) << "Cloudflare";
    EXPECT_FALSE(dns.customMode());
}

TEST_F(TunnelSettingsPages, ChoosingKeepaliveAndMtuStoresThemAndShowsWhatIsStored)
{
    VpnPageModel vpn(service);
    loadPage(vpn);
    // The index is found by label, so reordering the choices does not break the test.
    vpn.chooseKeepalive(int(vpn.keepaliveLabels().indexOf(QStringLiteral("60 sec"))));
    vpn.chooseMtu(int(vpn.mtuLabels().indexOf(QStringLiteral("1380"))));
    settle();
    EXPECT_EQ(stored().keepaliveSec(), 60);
    EXPECT_EQ(stored().mtu(), 1380);
    EXPECT_EQ(vpn.keepaliveLabels().value(vpn.keepaliveIndex()), QStringLiteral("60 sec"));
    EXPECT_EQ(vpn.mtuLabels().value(vpn.mtuIndex()), QStringLiteral("1380"));

    // A value outside the choices, written elsewhere, is shown rather than nothing.
    talvik::waitFor(service.setMtu(1400));
    VpnPageModel again(service);
    loadPage(again);
    EXPECT_EQ(again.mtuLabels().value(again.mtuIndex()), QStringLiteral("1400"));
}

TEST_F(TunnelSettingsPages, TheDnsPageDerivesPresetOrCustomFromTheStoredPair)
{
    struct Case {
        const char *primary;
        const char *backup;
        int preset; // -1: custom mode
        const char *storedPrimary;
        const char *storedBackup;
    };
    const Case cases[] = {
        {"8.8.8.8", "8.8.4.4", 1, "8.8.8.8", "8.8.4.4"}, // a preset's pair marks the preset
        {"1.1.1.1", "9.9.9.9", -1, "1.1.1.1", "9.9.9.9"}, // no preset has both
        {" 9.9.9.9 ", "", -1, "9.9.9.9", "9.9.9.9"}, // empty backup: the primary again
        {"2606:4700:4700::1111", "", -1, "2606:4700:4700::1111", "2606:4700:4700::1111"},
    };
    // The cases share one store, so a case starts from the pair the one before it saved; the new
    // page keeps typed text and errors from carrying over.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.primary);
        DnsPageModel dns(service);
        loadPage(dns);
        dns.enterCustom();
        dns.setCustomPrimary(QString::fromUtf8(c.primary));
        dns.setCustomBackup(QString::fromUtf8(c.backup));
        dns.applyCustom();
        settle();
        EXPECT_EQ(dns.error(), QString());
        EXPECT_EQ(dns.selectedPreset(), c.preset);
        // A selected preset and custom mode exclude each other: -1 must come with custom mode, 0
        // or more without it.
        EXPECT_EQ(dns.customMode(), c.preset < 0);
        EXPECT_EQ(stored().dnsPrimary(), QString::fromUtf8(c.storedPrimary));
        EXPECT_EQ(stored().dnsBackup(), QString::fromUtf8(c.storedBackup));
        if (dns.customMode()) {
            EXPECT_EQ(dns.customPrimary(), QString::fromUtf8(c.storedPrimary));
            EXPECT_EQ(dns.customBackup(), QString::fromUtf8(c.storedBackup));
        }
    }
}

TEST_F(TunnelSettingsPages, CustomModeWithoutApplyEndsWhenThePageIsShownAnew)
{
    // This pair belongs to preset 2, so custom mode below can come only from enterCustom(), not
    // from the stored values.
    talvik::waitFor(service.setDns(QStringLiteral("94.140.14.14"), QStringLiteral("94.140.15.15")));
    {
        DnsPageModel dns(service);
        loadPage(dns);
        dns.enterCustom();
        EXPECT_TRUE(dns.customMode());
        EXPECT_EQ(dns.selectedPreset(), -1);
        EXPECT_EQ(dns.customPrimary(), QStringLiteral("94.140.14.14")) << "empty fields take the stored pair";
        // Typed but not applied, so it must be gone with the page at the end of this scope.
        dns.setCustomPrimary(QStringLiteral("10.0.0.53"));
    }
    DnsPageModel next(service);
    loadPage(next);
    EXPECT_FALSE(next.customMode());
    EXPECT_EQ(next.selectedPreset(), 2) << "AdGuard";

    next.selectPreset(3);
    settle();
    EXPECT_EQ(stored().dnsPrimary(), QStringLiteral("9.9.9.9"));
    EXPECT_EQ(stored().dnsBackup(), QStringLiteral("149.112.112.112"));
    EXPECT_EQ(next.selectedPreset(), 3);
}

TEST_F(TunnelSettingsPages, ApplyRefusesWhatIsNotAnIpAddressAndIgnoresAnEmptyPrimary)
{
    // The entries fail for different reasons: too few parts, a part above 255, a host name, a
    // prefix length, an empty part, a zone suffix, a digit that is not hexadecimal, and two
    // addresses in one field.
    for (const char *text : {"1.1.1", "1.1.1.256", "one.one.one.one", "1.1.1.1/32", "1..1.1", "fe80::1%eth0",
                             "2001:db8::g", "1.1.1.1 8.8.8.8"})
        EXPECT_FALSE(DnsPageModel::isIpAddress(QString::fromUtf8(text))) << text;
    for (const char *text : {"0.0.0.0", "255.255.255.255", "::1", "2001:db8::53"})
        EXPECT_TRUE(DnsPageModel::isIpAddress(QString::fromUtf8(text))) << text;

    DnsPageModel dns(service);
    loadPage(dns);
    dns.enterCustom();
    // Clears what enterCustom() filled in from the stored pair. With a bad backup beside it, the
    // absence of an error shows that the empty primary is decided first.
    dns.setCustomPrimary(QString());
    dns.setCustomBackup(QStringLiteral("garbage"));
    dns.applyCustom();
    settle();
    EXPECT_EQ(dns.error(), QString()) << "an empty primary is ignored without a message";

    dns.setCustomPrimary(QStringLiteral("8.8.8.8"));
    dns.setCustomBackup(QStringLiteral("8.8.4"));
    dns.applyCustom();
    settle();
    EXPECT_EQ(dns.error(), QStringLiteral("Enter an IP address, for example 1.1.1.1"));
    EXPECT_EQ(stored().dnsPrimary(), QStringLiteral("1.1.1.1")) << "nothing is stored";
    EXPECT_TRUE(dns.customMode()) << "the fields stay for correction";
    {
        InLanguage russian(AppLanguage::Russian);
        dns.applyCustom();
        EXPECT_EQ(dns.error(), QStringLiteral("Введите IP-адрес, например 1.1.1.1"));
    }

    dns.setCustomBackup(QStringLiteral("8.8.4.4"));
    dns.applyCustom();
    settle();
    EXPECT_EQ(dns.error(), QString());
    EXPECT_EQ(dns.selectedPreset(), 1);
}

// The Kill Switch page over the security service that the features panel
// also switches, with the tunnel's re-application recorded.
class KillSwitchPage : public ::testing::Test {
protected:
    bool flag() { return talvik::waitFor(security.killSwitchEnabled()); }

    MemorySecureStore store;
    FakeFirewall firewall;
    SecurityService security {store, firewall};
    screens::FakeTunnelView tunnel;
};

TEST_F(KillSwitchPage, ThePageAndTheFeaturesPanelSwitchTheSameFlag)
{
    KillSwitchPageModel page(security, tunnel);
    EXPECT_FALSE(page.loaded()) << "blank until read";
    loadPage(page);
    EXPECT_FALSE(page.enabled());

    page.setEnabled(true);
    // Checked before settle(), so the page must not wait for the event loop to show the change.
    EXPECT_TRUE(page.enabled()) << "the new position shows at once";
    settle();
    EXPECT_TRUE(flag()) << "the flag the firewall obeys";
    // One switch causes one re-application; loading the page must not add another.
    EXPECT_EQ(tunnel.securityReapplies, 1);

    // The features panel turns it off: the flag, then the rules.
    talvik::waitFor(security.setKillSwitch(false));
    KillSwitchPageModel shownAgain(security, tunnel);
    loadPage(shownAgain);
    EXPECT_FALSE(shownAgain.enabled());
}

TEST_F(KillSwitchPage, AKillSwitchStoredByAnEarlierVersionIsTakenOverOnce)
{
    MemoryPreferencesStore preferences;
    preferences.setBoolean(QString(kEarlierKillSwitchKey), true);
    talvik::waitFor(adoptEarlierKillSwitch(preferences, security));
    EXPECT_TRUE(flag());
    // Removing the key is what limits the takeover to one time: if it stayed, the next start would
    // turn the flag on again over the user's choice.
    EXPECT_FALSE(preferences.boolean(QString(kEarlierKillSwitchKey)).has_value());

    // Later starts find no earlier key and leave the flag as the user set it.
    talvik::waitFor(security.setKillSwitch(false));
    talvik::waitFor(adoptEarlierKillSwitch(preferences, security));
    EXPECT_FALSE(flag());
}

} // namespace
