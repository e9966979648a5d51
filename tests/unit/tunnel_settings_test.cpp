/*
 * Pins how VPN settings are stored as texts under separate keys and how they are read back. Tests
 * write either through the service's setters or straight into the in-memory store, then read a
 * whole VpnSettings and compare it. Missing or unreadable texts fall back to the field's default,
 * while a failing store surfaces as an exception. The service's calls are asynchronous, so each
 * one goes through waitFor, which hands back the result or rethrows the error.
 */
#include "platform/fake/memory_secure_store.h"
#include "services/vpn_settings.h"

#include "wait_for.h"

#include <gtest/gtest.h>

using namespace talvik;

namespace {

class TunnelSettingsTest : public ::testing::Test {
protected:
    VpnSettings read() { return test::waitFor(service.read()); }

    // Declared before the service, which is given the store when it is built.
    MemorySecureStore store;
    VpnSettingsService service {store};
};

} // namespace

TEST_F(TunnelSettingsTest, EmptyStoreReadsEveryDefault)
{
    const VpnSettings settings = read();
    EXPECT_EQ(settings.keepaliveSec(), 25);
    EXPECT_EQ(settings.mtu(), 0);
    EXPECT_EQ(settings.dnsPrimary(), "1.1.1.1");
    EXPECT_EQ(settings.dnsBackup(), "1.0.0.1");
    EXPECT_EQ(settings.splitMode(), SplitMode::All);
    EXPECT_TRUE(settings.splitSubnets().isEmpty());
    // Ties the literals above to the default constructor, so the defaults cannot drift apart in
    // two places.
    EXPECT_EQ(settings, VpnSettings());
    EXPECT_TRUE(store.values().isEmpty()) << "reading must not write defaults";
}

TEST_F(TunnelSettingsTest, StoredTextsAreReadByTheirRules)
{
    struct Case {
        QString key;
        QString stored;
        VpnSettings expected;
    };
    // All defaults; the expected values below change a single field of it or none.
    const VpnSettings d;
    const Case cases[] = {
        {"vpn_keepalive_sec", "abc", d},
        {"vpn_keepalive_sec", "-1", d.copyWith({.keepaliveSec = -1})},
        {"vpn_keepalive_sec", "0", d.copyWith({.keepaliveSec = 0})},
        {"vpn_keepalive_sec", "", d},
        {"vpn_keepalive_sec", "2.5", d},
        {"vpn_mtu", "1420", d.copyWith({.mtu = 1420})},
        {"vpn_mtu", "-5", d.copyWith({.mtu = -5})},
        {"vpn_mtu", "1420x", d},
        // Beyond the range of int: not an integer for this field.
        {"vpn_mtu", "99999999999", d},
        {"vpn_dns_primary", "", d.copyWith({.dnsPrimary = ""})},
        {"vpn_dns_backup", " 9.9.9.9 ", d.copyWith({.dnsBackup = " 9.9.9.9 "})},
        {"vpn_split_mode", "exclude", d.copyWith({.splitMode = SplitMode::Exclude})},
        {"vpn_split_mode", "include", d.copyWith({.splitMode = SplitMode::Include})},
        {"vpn_split_mode", "Exclude", d},
        {"vpn_split_mode", "exclude ", d},
        {"vpn_split_subnets", "  10.0.0.0/8 ,   ,192.168.1.0/24",
         d.copyWith({.splitSubnets = QStringList {"10.0.0.0/8", "192.168.1.0/24"}})},
        {"vpn_split_subnets", ",,", d},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.key + " = \"" + c.stored + "\"").toStdString());
        // Replaces the whole map, so no key of an earlier case is left to affect this one.
        store.values() = {{c.key, c.stored}};
        const VpnSettings settings = read();
        // Compared field by field, so a failure names the setting, and a text that leaks into a
        // neighbouring field shows up too.
        EXPECT_EQ(settings.keepaliveSec(), c.expected.keepaliveSec());
        EXPECT_EQ(settings.mtu(), c.expected.mtu());
        EXPECT_EQ(settings.dnsPrimary(), c.expected.dnsPrimary());
        EXPECT_EQ(settings.dnsBackup(), c.expected.dnsBackup());
        EXPECT_EQ(settings.splitMode(), c.expected.splitMode());
        EXPECT_EQ(settings.splitSubnets(), c.expected.splitSubnets());
    }
}

TEST_F(TunnelSettingsTest, SettersWriteExactTextsThatReadBack)
{
    test::waitFor(service.setMtu(1280));
    test::waitFor(service.setKeepalive(-1));
    test::waitFor(service.setDns("9.9.9.9", ""));
    test::waitFor(service.setSplit(SplitMode::Exclude, {"10.0.0.0/8", "192.168.1.0/24"}));

    // The whole map is compared, so a setter that wrote an extra key would fail as well. setDns
    // and setSplit write two keys each.
    const QMap<QString, QString> expected {
        {"vpn_mtu", "1280"},
        {"vpn_keepalive_sec", "-1"},
        {"vpn_dns_primary", "9.9.9.9"},
        {"vpn_dns_backup", ""},
        {"vpn_split_mode", "exclude"},
        {"vpn_split_subnets", "10.0.0.0/8,192.168.1.0/24"},
    };
    EXPECT_EQ(store.values(), expected);

    const VpnSettings settings = read();
    EXPECT_EQ(settings.mtu(), 1280);
    EXPECT_EQ(settings.keepaliveSec(), -1);
    EXPECT_EQ(settings.dnsPrimary(), "9.9.9.9");
    EXPECT_EQ(settings.dnsBackup(), "") << "an empty stored text is not replaced by the default";
    EXPECT_EQ(settings.splitMode(), SplitMode::Exclude);
    EXPECT_EQ(settings.splitSubnets(), (QStringList {"10.0.0.0/8", "192.168.1.0/24"}));
}

TEST_F(TunnelSettingsTest, IncludeWithoutNetworksReadsBackAsIncludeWithAnEmptyList)
{
    test::waitFor(service.setSplit(SplitMode::Include, {}));
    // The fallback "absent" tells a key stored with empty text from a key that was never written.
    EXPECT_EQ(store.values().value("vpn_split_subnets", "absent"), "");

    const VpnSettings settings = read();
    // The mode survives without networks; computeAllowedIPs treats that pair as everything through
    // the tunnel.
    EXPECT_EQ(settings.splitMode(), SplitMode::Include);
    EXPECT_TRUE(settings.splitSubnets().isEmpty());
}

TEST_F(TunnelSettingsTest, EveryReadGoesToTheStore)
{
    test::waitFor(service.setMtu(1400));
    EXPECT_EQ(read().mtu(), 1400);
    // Changed behind the service's back: a cached value would still give 1400 here.
    store.values()["vpn_mtu"] = "1300";
    EXPECT_EQ(read().mtu(), 1300);
    store.values().remove("vpn_mtu");
    // With the key gone the default applies again, not the last value read.
    EXPECT_EQ(read().mtu(), 0);
}

TEST_F(TunnelSettingsTest, AFailingStoreIsPassedOnNotTakenForDefaults)
{
    // Both directions must throw. If a read returned defaults instead, callers could not tell a
    // broken store from an empty one.
    store.setFailing(true);
    EXPECT_THROW(read(), SecureStoreError);
    EXPECT_THROW(test::waitFor(service.setMtu(1400)), SecureStoreError);
}
