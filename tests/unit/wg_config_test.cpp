#include "models/wg_credentials.h"
#include "services/vpn_settings.h"
#include "services/wg_config.h"

#include <gtest/gtest.h>

#include <set>

using namespace talvik;

namespace {

// The expected texts below repeat this key literally, so a change here has to be made there too.
const QString kPrivateKey = "F4bQFLrKLegMTuOaSX6iLtj/w8+CyKqHMLgMR/4hOAd=";

// Credentials as the backend sends them for a node with its own obfuscation values.
WgCredentials nodeCredentials()
{
    // The designated initialisers have to follow the order in which the fields are declared. The
    // values of h2 to h4 lie above 2147483647, so a detour through a signed 32-bit integer would
    // print them as negative numbers.
    return WgCredentials().copyWith({
        .serverPubkey = "SojSlrLtaxgBUxz7bzUt+DRIAHwMDPcrFpght/66l6Q=",
        .endpoint = "203.0.113.7:51820",
        .clientIp = "10.66.0.12/32",
        .dns = "10.66.0.1",
        .jc = 6,
        .jmin = 50,
        .jmax = 1000,
        .s1 = 15,
        .s2 = 68,
        .h1 = 123456789u,
        .h2 = 2147483648u,
        .h3 = 3000000001u,
        .h4 = 4294967295u,
        .nodeId = "node-7",
        .nodeName = "Frankfurt 2",
        .regionSlug = "de",
    });
}

// Credentials of a backend that sends no obfuscation values at all.
WgCredentials bareCredentials()
{
    // Whatever is not listed stays unset, which makes the builder fall back to its own defaults.
    return WgCredentials().copyWith({
        .serverPubkey = "SojSlrLtaxgBUxz7bzUt+DRIAHwMDPcrFpght/66l6Q=",
        .endpoint = "node.example.net:443",
        .clientIp = "10.66.0.13/32",
    });
}

} // namespace

TEST(WgConfig, TypicalConfigurationTextByteForByte)
{
    const VpnSettings settings = VpnSettings().copyWith({
        .keepaliveSec = 25,
        .mtu = 1420,
        .dnsPrimary = "9.9.9.9",
        .dnsBackup = "149.112.112.112",
        .splitMode = SplitMode::Include,
        .splitSubnets = QStringList {"10.0.0.0/8", "192.168.1.0/24"},
    });
    // Comparing the whole text also fixes the order of the lines, the blank line between the
    // sections and the final line break. In Include mode the listed subnets become AllowedIPs as
    // they stand.
    EXPECT_EQ(buildWgConfig(nodeCredentials(), kPrivateKey, settings),
              "[Interface]\n"
              "PrivateKey = F4bQFLrKLegMTuOaSX6iLtj/w8+CyKqHMLgMR/4hOAd=\n"
              "Address = 10.66.0.12/32\n"
              "DNS = 9.9.9.9, 149.112.112.112\n"
              "MTU = 1420\n"
              "Jc = 6\n"
              "JMin = 50\n"
              "JMax = 1000\n"
              "S1 = 15\n"
              "S2 = 68\n"
              "H1 = 123456789\n"
              "H2 = 2147483648\n"
              "H3 = 3000000001\n"
              "H4 = 4294967295\n"
              "\n"
              "[Peer]\n"
              "PublicKey = SojSlrLtaxgBUxz7bzUt+DRIAHwMDPcrFpght/66l6Q=\n"
              "AllowedIPs = 10.0.0.0/8, 192.168.1.0/24\n"
              "Endpoint = 203.0.113.7:51820\n"
              "PersistentKeepalive = 25\n");
}

TEST(WgConfig, UnsetValuesTakeDefaultsAndOptionalLinesAreLeftOut)
{
    const QString expected = "[Interface]\n"
                             "PrivateKey = F4bQFLrKLegMTuOaSX6iLtj/w8+CyKqHMLgMR/4hOAd=\n"
                             "Address = 10.66.0.13/32\n"
                             "DNS = 1.1.1.1, 1.0.0.1\n"
                             "Jc = 4\n"
                             "JMin = 40\n"
                             "JMax = 70\n"
                             "S1 = 86\n"
                             "S2 = 39\n"
                             "H1 = 1489376920\n"
                             "H2 = 2915201836\n"
                             "H3 = 3782917465\n"
                             "H4 = 4021366118\n"
                             "\n"
                             "[Peer]\n"
                             "PublicKey = SojSlrLtaxgBUxz7bzUt+DRIAHwMDPcrFpght/66l6Q=\n"
                             "AllowedIPs = 0.0.0.0/0, ::/0\n"
                             "Endpoint = node.example.net:443\n";
    // Zero and a negative number both count as unset and have to give the same text.
    for (int unset : {0, -1}) {
        SCOPED_TRACE(unset);
        const VpnSettings settings = VpnSettings().copyWith({.keepaliveSec = unset, .mtu = unset});
        EXPECT_EQ(buildWgConfig(bareCredentials(), kPrivateKey, settings), expected);
    }
}

TEST(WgConfig, HeaderValuesFromFiveOnAreTheNodesOwn)
{
    // The choice is made for each value separately: 4 and 0 are replaced by the defaults for H1
    // and H3, while 5 and 6 are kept for H2 and H4.
    const WgCredentials credentials = bareCredentials().copyWith({.h1 = 4, .h2 = 5, .h3 = 0, .h4 = 6});
    const QString text = buildWgConfig(credentials, kPrivateKey, VpnSettings());
    EXPECT_TRUE(text.contains("\nH1 = 1489376920\nH2 = 5\nH3 = 3782917465\nH4 = 6\n")) << text.toStdString();
}

TEST(WgConfig, DefaultHeaderValuesAreDistinctAndNotBelowFive)
{
    // The set drops duplicates and sorts, so an equal size proves the values distinct and the
    // first element is the smallest.
    const std::set<quint32> distinct(kDefaultHeaderValues.begin(), kDefaultHeaderValues.end());
    EXPECT_EQ(distinct.size(), kDefaultHeaderValues.size());
    EXPECT_GE(*distinct.begin(), 5u);
}

TEST(WgConfig, ExcludingAllOfIPv4LeavesOnlyIPv6InTheTunnel)
{
    const VpnSettings settings = VpnSettings().copyWith(
        {.splitMode = SplitMode::Exclude, .splitSubnets = QStringList {"0.0.0.0/0"}});
    const QString text = buildWgConfig(bareCredentials(), kPrivateKey, settings);
    // Matching from the line break before AllowedIPs up to the Endpoint line proves that ::/0 is
    // the only entry; no IPv4 remainder may precede or follow it.
    EXPECT_TRUE(text.contains("\nAllowedIPs = ::/0\nEndpoint = ")) << text.toStdString();
}

TEST(WgConfig, ValuesThatWouldBreakTheLineFormatAreRefusedWithoutShowingThem)
{
    using Kind = UnsafeConfigValue::Kind;
    struct Target {
        // Selects the input that receives the bad value and is also the name the exception has to
        // report.
        QString field;
        Kind kind;
    };
    const Target targets[] = {
        {"endpoint", Kind::Credentials},       {"server_pubkey", Kind::Credentials},
        {"client_ip", Kind::Credentials},      {"wg_private_key", Kind::Credentials},
        {"vpn_dns_primary", Kind::DnsSetting}, {"vpn_dns_backup", Kind::DnsSetting},
    };
    // Besides line feed and carriage return, the list has other control characters and the Unicode
    // separators U+0085 and U+2028, which some readers treat as line ends.
    const QChar breakers[] = {u'\n', u'\r', u'\t', QChar(0x7F), QChar(0x00), QChar(0x85), QChar(0x2028)};

    for (const Target &t : targets) {
        for (QChar breaker : breakers) {
            // The characters are mostly invisible in output, so the trace gives the code in
            // hexadecimal, such as U+a for a line feed.
            SCOPED_TRACE((t.field + " with U+" + QString::number(breaker.unicode(), 16)).toStdString());
            // The marker stands for a secret that must not reach the message.
            const QString value = QStringLiteral("SECRETMARKER") + breaker + "PostUp = touch /tmp/owned";
            // All three inputs are rebuilt in every round, so exactly one of them is bad and the
            // reported field is unambiguous.
            WgCredentials credentials = bareCredentials();
            QString privateKey = kPrivateKey;
            VpnSettings settings;
            // The final branch takes any name not matched before it, so a new entry in the table
            // needs its own branch here.
            if (t.field == "endpoint")
                credentials = credentials.copyWith({.endpoint = value});
            else if (t.field == "server_pubkey")
                credentials = credentials.copyWith({.serverPubkey = value});
            else if (t.field == "client_ip")
                credentials = credentials.copyWith({.clientIp = value});
            else if (t.field == "wg_private_key")
                privateKey = value;
            else if (t.field == "vpn_dns_primary")
                settings = settings.copyWith({.dnsPrimary = value});
            else
                settings = settings.copyWith({.dnsBackup = value});

            try {
                buildWgConfig(credentials, privateKey, settings);
                // Reached only if nothing was thrown. It records a failure without leaving the
                // loop, so the remaining combinations still run.
                ADD_FAILURE() << "accepted";
            } catch (const UnsafeConfigValue &error) {
                EXPECT_EQ(error.kind(), t.kind);
                EXPECT_EQ(error.field(), t.field);
                EXPECT_FALSE(QString::fromUtf8(error.what()).contains("SECRETMARKER")) << error.what();
            }
        }
    }
}

TEST(WgConfig, OrdinaryTextIsNotMistakenForUnsafe)
{
    // Blanks and non-ASCII letters cannot start a new line.
    const WgCredentials credentials = bareCredentials().copyWith({.endpoint = "[2001:db8::1]:51820"});
    const VpnSettings settings
        = VpnSettings().copyWith({.dnsPrimary = "dns.пример.рф", .dnsBackup = " 1.0.0.1 "});
    const QString text = buildWgConfig(credentials, kPrivateKey, settings);
    // The backup address keeps its blanks: the separator's own blank and the leading one give two
    // after the comma, and one is left at the end of the line.
    EXPECT_TRUE(text.contains("\nDNS = dns.пример.рф,  1.0.0.1 \n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nEndpoint = [2001:db8::1]:51820\n"));
}

TEST(WgConfig, Base64IsStandardWithPadding)
{
    // One leftover byte gives two padding signs, two give one, and a full group of three gives
    // none. The last entry yields both + and /, the characters in which the URL-safe alphabet
    // differs.
    const std::pair<QByteArray, QString> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {QByteArray("\xfb\xff\xbf", 3), "+/+/"},
    };
    for (const auto &[bytes, expected] : vectors) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_EQ(toWgBase64(bytes), expected);
    }

    QByteArray key(32, '\0');
    // The conversion to char keeps the low eight bits, so i = 7 gives 270 and is stored as 14. The
    // bytes all differ, which lets the round trip notice swapped or lost ones.
    for (int i = 0; i < key.size(); ++i)
        key[i] = char(i * 37 + 11);
    const QString encoded = toWgBase64(key);
    // 32 bytes are ten groups of three plus two bytes, so eleven groups of four characters with a
    // single padding sign.
    EXPECT_EQ(encoded.size(), 44);
    EXPECT_TRUE(encoded.endsWith('='));
    EXPECT_FALSE(encoded.endsWith("=="));
    EXPECT_EQ(QByteArray::fromBase64(encoded.toLatin1()), key);
}
