/*
 * Exercises parseTunnelConfig() on whole configuration texts, both accepted and refused.
 * configText() supplies one valid text with at most one fragment swapped, so a refusal can be put
 * down to that single change. refusal() turns the parser's exception into a string, which lets the
 * tests compare messages instead of catching. Table-driven cases then match a part of each
 * message, and later tests cover missing sections, list lengths at and just past their limits, and
 * the total size.
 */
#include "tunnel_config.h"

#include <gtest/gtest.h>

namespace talvik::helper {
namespace {

// Cases below depend on the form of both keys. The private key must contain a "+", because the
// "not Base64" case swaps that character, and the public key is cut after 42 or 43 of its 44
// characters. The two differ, so a parser that mixed them up would fail the first test.
const QString kPrivateKey = QStringLiteral("yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs=");
const QString kPublicKey = QStringLiteral("xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=");

// The text the client writes, with one line replaced or added.
QString configText(const QString &replace = {}, const QString &with = {})
{
    // The keys go in through arg() before any replacement is made, so a percent sign in `with`, as
    // in "fe80::1%eth0/128", is never taken for a placeholder.
    QString text = QStringLiteral("[Interface]\n"
                                  "PrivateKey = %1\n"
                                  "Address = 10.100.0.2/32\n"
                                  "DNS = 1.1.1.1, 8.8.8.8\n"
                                  "MTU = 1380\n"
                                  "Jc = 4\nJMin = 40\nJMax = 70\nS1 = 86\nS2 = 39\n"
                                  "H1 = 0\nH2 = 1\nH3 = 2\nH4 = 4294967295\n"
                                  "\n"
                                  "[Peer]\n"
                                  "PublicKey = %2\n"
                                  "AllowedIPs = 0.0.0.0/1, 128.0.0.0/1, ::/0\n"
                                  "Endpoint = 203.0.113.1:51820\n"
                                  "PersistentKeepalive = 25\n")
                       .arg(kPrivateKey, kPublicKey);
    if (!replace.isEmpty()) {
        // A fragment that no longer occurs would leave the text valid and the case testing
        // nothing, so that is reported here. It is EXPECT and not ASSERT because ASSERT returns
        // without a value, which a function returning QString can't do.
        EXPECT_TRUE(text.contains(replace)) << replace.toStdString();
        // Replaces every occurrence, so `replace` has to be long enough to be unique. An empty
        // `with` deletes the fragment, which is how the "missing endpoint" case drops its line.
        text.replace(replace, with);
    }
    return text;
}

// Gives the parser's message, or "(accepted)" when nothing is thrown. Only ConfigError is caught;
// an exception of another type passes through and fails the running test.
std::string refusal(const QString &text)
{
    try {
        parseTunnelConfig(text);
    } catch (const ConfigError &error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(TunnelConfig, ParsesTheClientsConfiguration)
{
    const TunnelConfig config = parseTunnelConfig(configText());
    EXPECT_EQ(config.privateKey, kPrivateKey);
    EXPECT_EQ(config.peerPublicKey, kPublicKey);
    // The list sizes are asserted, not just expected, because the element access that follows is
    // invalid on a shorter list.
    ASSERT_EQ(config.addresses.size(), 1);
    EXPECT_EQ(config.addresses.first().toString(), QStringLiteral("10.100.0.2/32"));
    ASSERT_EQ(config.dns.size(), 2);
    EXPECT_EQ(config.dns.at(1).toString(), QStringLiteral("8.8.8.8"));
    EXPECT_EQ(config.mtu, 1380);
    ASSERT_EQ(config.allowedIps.size(), 3);
    EXPECT_EQ(config.allowedIps.at(1).toString(), QStringLiteral("128.0.0.0/1"));
    EXPECT_TRUE(config.allowedIps.at(2).address.v6);
    EXPECT_EQ(config.endpoint.host, QStringLiteral("203.0.113.1"));
    EXPECT_EQ(config.endpoint.port, 51820);
    EXPECT_TRUE(config.endpoint.address.has_value());
    EXPECT_EQ(config.persistentKeepalive, 25);
    // The nine numbers from Jc to H4 keep the order of the text, hence the checks on first and
    // last. H4 is 4294967295, the largest unsigned 32-bit value, so storing it in a signed 32-bit
    // type would show up here.
    ASSERT_EQ(config.obfuscation.size(), 9);
    EXPECT_EQ(config.obfuscation.first(), (ObfuscationValue {QStringLiteral("Jc"), 4}));
    EXPECT_EQ(config.obfuscation.last(), (ObfuscationValue {QStringLiteral("H4"), 4294967295u}));
}

TEST(TunnelConfig, AcceptsCommentsCaseAndOtherEndpointForms)
{
    // configText() makes one replacement only, so the second edit is made on its result. Together
    // they cover a comment line, a section and a key in lower case, and "=" without spaces around
    // it.
    QString text = configText(QStringLiteral("[Peer]\n"), QStringLiteral("# the server\n[peer]\n"));
    text.replace(QStringLiteral("MTU = 1380"), QStringLiteral("mtu=1380"));
    EXPECT_EQ(parseTunnelConfig(text).mtu, 1380);

    // A host name is kept as written and leaves `address` empty, whereas the literal address in
    // the first test fills it.
    const auto named = parseTunnelConfig(configText(QStringLiteral("203.0.113.1:51820"), QStringLiteral("vpn-1.example.net:443")));
    EXPECT_EQ(named.endpoint.host, QStringLiteral("vpn-1.example.net"));
    EXPECT_FALSE(named.endpoint.address.has_value());

    // The brackets separate the colons of the address from the one before the port, and toString()
    // has to put them back.
    const auto v6 = parseTunnelConfig(configText(QStringLiteral("203.0.113.1:51820"), QStringLiteral("[fd00::1]:51820")));
    EXPECT_EQ(v6.endpoint.toString(), QStringLiteral("[fd00::1]:51820"));
}

// One text the parser must refuse. `replace` and `with` go to configText(), `reason` is a part of
// the expected message, and `name` only labels a failure.
struct Refusal {
    const char *name;
    QString replace;
    QString with;
    const char *reason;
};

TEST(TunnelConfig, RefusesWhatIsNotOnTheAllowList)
{
    // Each of these ends in its newline, so text appended to one starts a new line in the same
    // section: after `address` it lands in [Interface], after `endpoint` in [Peer].
    const QString address = QStringLiteral("Address = 10.100.0.2/32\n");
    const QString endpoint = QStringLiteral("Endpoint = 203.0.113.1:51820\n");
    const QString peer = QStringLiteral("[Peer]\n");
    // Numeric cases sit next to the edge where they can: port 65536 is one past 16 bits and H4 =
    // 4294967296 one past 32 bits. For the padding case, 43 Base64 digits carry 258 bits but a key
    // has 256, so the last digit's two low bits must be zero; "g" is 100000 and passes, "h" is
    // 100001 and is refused.
    const QList<Refusal> cases {
        // Hooks and keys that change how the interface is managed.
        {"PostUp", address, address + "PostUp = touch /tmp/x\n", "key PostUp is not allowed"},
        {"PreUp", address, address + "PreUp = true\n", "key PreUp is not allowed"},
        {"PostDown", address, address + "PostDown = true\n", "key PostDown is not allowed"},
        {"PreDown", address, address + "PreDown = true\n", "key PreDown is not allowed"},
        {"SaveConfig", address, address + "SaveConfig = true\n", "key SaveConfig is not allowed"},
        {"Table", address, address + "Table = off\n", "key Table is not allowed"},
        {"FwMark", address, address + "FwMark = 0x1\n", "key FwMark is not allowed"},
        {"hook in lower case", address, address + "postup = true\n", "key PostUp is not allowed"},
        {"unknown key", address, address + "ListenPort = 1\n", "unknown key"},
        {"preshared key", endpoint, endpoint + "PresharedKey = " + kPublicKey + "\n", "unknown key"},
        // Without its separator the key's text up to its final "=" reads as
        // a key name, which must not be echoed.
        {"separator missing", "PrivateKey = " + kPrivateKey, "PrivateKey " + kPrivateKey, "unknown key"},
        {"separator missing, no space", "PrivateKey = " + kPrivateKey, "PrivateKey" + kPrivateKey, "unknown key"},
        // Structure.
        {"second peer", endpoint, endpoint + "[Peer]\nPublicKey = " + kPublicKey + "\n", "more than one [Peer]"},
        {"second interface", peer, "[Interface]\n" + peer, "more than one [Interface]"},
        {"unknown section", peer, "[Peers]\n", "unknown section"},
        {"key as a section", peer, "[" + kPrivateKey + "]\n", "unknown section"},
        {"peer key in interface", address, address + "Endpoint = 1.2.3.4:5\n", "does not belong"},
        {"duplicate", address, address + address, "Address appears twice"},
        {"no equals sign", address, address + "Address\n", "expected \"key = value\""},
        {"empty value", QStringLiteral("MTU = 1380"), QStringLiteral("MTU ="), "MTU has no value"},
        {"missing endpoint", endpoint, QString(), "lacks Endpoint"},
        // Control characters inside lines.
        {"carriage return", QStringLiteral("MTU = 1380"), QStringLiteral("MTU = 1380\r"), "control character"},
        {"NUL", QStringLiteral("Jc = 4"), QStringLiteral("Jc = 4") + QChar(0), "control character"},
        {"escape", QStringLiteral("DNS = 1.1.1.1"), QStringLiteral("DNS = \x1b[2J1.1.1.1"), "control character"},
        {"delete", QStringLiteral("S1 = 86"), QStringLiteral("S1 = 86\x7f"), "control character"},
        {"line separator", QStringLiteral("S2 = 39"), QStringLiteral("S2 = 39") + QChar(0x2028) + "PostUp = x", "control character"},
        // Keys.
        {"short key", kPublicKey, kPublicKey.left(43), "PublicKey is not a Base64 key"},
        {"31-byte key", kPublicKey, QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="), "PublicKey is not a Base64 key"},
        {"not Base64", kPrivateKey, QString(kPrivateKey).replace(u'+', u'$'), "PrivateKey is not a Base64 key"},
        {"non-canonical padding bits", kPublicKey, kPublicKey.left(42) + "h=", "PublicKey is not a Base64 key"},
        // Addresses and networks.
        {"octet too large", QStringLiteral("10.100.0.2/32"), QStringLiteral("10.100.0.256/32"), "invalid address"},
        {"prefix too long", QStringLiteral("10.100.0.2/32"), QStringLiteral("10.100.0.2/33"), "invalid address"},
        {"short IPv4 form", QStringLiteral("10.100.0.2/32"), QStringLiteral("10.1/8"), "invalid address"},
        {"signed prefix", QStringLiteral("128.0.0.0/1"), QStringLiteral("128.0.0.0/+1"), "invalid address"},
        {"zone suffix", QStringLiteral("::/0"), QStringLiteral("fe80::1%eth0/128"), "invalid address"},
        {"name as DNS", QStringLiteral("8.8.8.8"), QStringLiteral("dns.example"), "DNS server is not an IP"},
        // Endpoints.
        {"no port", QStringLiteral(":51820\n"), QStringLiteral("\n"), "Endpoint must be host:port"},
        {"port zero", QStringLiteral(":51820"), QStringLiteral(":0"), "Endpoint must be host:port"},
        {"port too large", QStringLiteral(":51820"), QStringLiteral(":65536"), "Endpoint must be host:port"},
        {"bad IPv4 literal", QStringLiteral("203.0.113.1:"), QStringLiteral("203.0.113.999:"), "Endpoint must be host:port"},
        {"space in host", QStringLiteral("203.0.113.1:"), QStringLiteral("vpn example:"), "Endpoint must be host:port"},
        {"option-like host", QStringLiteral("203.0.113.1:"), QStringLiteral("-vpn.example:"), "Endpoint must be host:port"},
        {"bare IPv6", QStringLiteral("203.0.113.1:51820"), QStringLiteral("fd00::1:51820"), "Endpoint must be host:port"},
        {"shell characters", QStringLiteral("203.0.113.1:"), QStringLiteral("$(reboot):"), "Endpoint must be host:port"},
        // Integers.
        {"MTU too small", QStringLiteral("MTU = 1380"), QStringLiteral("MTU = 100"), "MTU must be an integer from 576 to 9000"},
        {"negative", QStringLiteral("Jc = 4"), QStringLiteral("Jc = -1"), "Jc must be an integer"},
        {"beyond 32 bits", QStringLiteral("H4 = 4294967295"), QStringLiteral("H4 = 4294967296"), "H4 must be an integer"},
        {"not decimal", QStringLiteral("PersistentKeepalive = 25"), QStringLiteral("PersistentKeepalive = 0x19"), "PersistentKeepalive must be an integer"},
    };
    // A wrong reason lets the remaining cases run, but a leaked piece of the private key ends the
    // test. The key's 44 characters give 37 overlapping windows of 8, starting at 0 to 36, so any
    // leaked run of 8 or more is found.
    for (const Refusal &c : cases) {
        const std::string message = refusal(configText(c.replace, c.with));
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        // Values, keys above all, never appear in a message, not even in part.
        for (qsizetype start = 0; start + 8 <= kPrivateKey.size(); ++start)
            ASSERT_EQ(message.find(kPrivateKey.mid(start, 8).toStdString()), std::string::npos) << c.name << ": " << message;
    }
}

TEST(TunnelConfig, RefusesMissingSections)
{
    // Cutting at "[Peer]" gives two halves that each lack the other section. The third text puts a
    // key ahead of the first section header.
    const QString text = configText();
    const qsizetype peer = text.indexOf(QStringLiteral("[Peer]"));
    EXPECT_NE(refusal(text.left(peer)).find("no [Peer] section"), std::string::npos);
    EXPECT_NE(refusal(text.mid(peer)).find("no [Interface] section"), std::string::npos);
    EXPECT_NE(refusal(QStringLiteral("PrivateKey = ") + kPrivateKey + u'\n' + text).find("outside a section"),
              std::string::npos);
}

// A comma list of `count` distinct networks (or addresses) of one kind.
QString networkList(int count, const char *prefix)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(QStringLiteral("10.%1.%2.1%3").arg(i / 256).arg(i % 256).arg(QLatin1String(prefix)));
    return items.join(QStringLiteral(","));
}

TEST(TunnelConfig, BoundsTheNumberOfNetworksAndAddresses)
{
    const QString allowed = QStringLiteral("AllowedIPs = 0.0.0.0/1, 128.0.0.0/1, ::/0");
    const QString address = QStringLiteral("Address = 10.100.0.2/32");
    const QString dns = QStringLiteral("DNS = 1.1.1.1, 8.8.8.8");
    // `line` is the line of the valid text that gets replaced by a generated list for `key`.
    // `suffix` is empty for DNS, whose entries are plain addresses without a prefix length.
    struct Bound {
        QString line;
        QString key;
        qsizetype limit;
        const char *suffix;
    };
    const QList<Bound> bounds {
        {allowed, QStringLiteral("AllowedIPs"), kMaxAllowedNetworks, "/32"},
        {address, QStringLiteral("Address"), kMaxAddresses, "/32"},
        {dns, QStringLiteral("DNS"), kMaxDnsServers, ""},
    };
    for (const Bound &bound : bounds) {
        const int limit = static_cast<int>(bound.limit);
        // The limit itself is still allowed. The generated text must also stay within
        // kMaxConfigSize, so a much higher limit could fail here because of size.
        const QString atLimit = configText(bound.line, bound.key + " = " + networkList(limit, bound.suffix));
        EXPECT_EQ(refusal(atLimit), "(accepted)") << bound.key.toStdString();
        // One entry more must be refused, with a message that names both the key and the limit.
        const QString beyond = configText(bound.line, bound.key + " = " + networkList(limit + 1, bound.suffix));
        EXPECT_NE(refusal(beyond).find(QStringLiteral("%1 has more than %2 entries").arg(bound.key).arg(limit).toStdString()),
                  std::string::npos)
            << bound.key.toStdString();
    }
}

TEST(TunnelConfig, RefusesOversizedText)
{
    // The padding is a single comment line, which the parser otherwise accepts, and it exceeds
    // kMaxConfigSize on its own. The expected message spells out 16 KiB, so it has to change
    // together with the limit.
    const QString padding = QString(u'#') + QString(kMaxConfigSize, u'x') + u'\n';
    EXPECT_NE(refusal(padding + configText()).find("larger than 16 KiB"), std::string::npos);
}

} // namespace
} // namespace talvik::helper
