/*
 * Checks the commands, kernel changes and nftables scripts the helper produces for a tunnel and
 * its firewall, without touching the system. Many tests parse a TunnelConfig from text with
 * config(), hand it to the builders and compare the result as text, where order counts. Where
 * Tunnel or Firewall itself runs, RecordingRunner and RecordingRouting take the place of processes
 * and kernel: they supply prepared rules, routes or refusals and keep what was asked of them. One
 * number ties the expectations together: 21590 is the routing table and the rule priority, and
 * 0x5456, the packet mark, is the same value in hexadecimal.
 */
#include "connected_networks.h"
#include "firewall.h"
#include "net_commands.h"
#include "nft_ruleset.h"

#include "recording_routing.h"
#include "recording_runner.h"
#include "tunnel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace talvik::helper {
namespace {

const QString kPrivateKey = QStringLiteral("yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs=");
const QString kPublicKey = QStringLiteral("xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=");

// The text has addresses of both families whatever is allowed, so a test can tell an address from
// a routed family. Jc and H1 are there for the test of the setconf input, and the absence of a DNS
// line is relied on by the DNS test.
TunnelConfig config(const QString &allowedIps, const QString &endpoint = QStringLiteral("203.0.113.1:51820"))
{
    return parseTunnelConfig(QStringLiteral("[Interface]\nPrivateKey = %1\nAddress = 10.100.0.2/32, fd00::2/128\n"
                                            "Jc = 4\nH1 = 7\n[Peer]\nPublicKey = %2\nAllowedIPs = %3\n"
                                            "Endpoint = %4\nPersistentKeepalive = 25\n")
                                 .arg(kPrivateKey, kPublicKey, allowedIps, endpoint));
}

// Keeps order and repetitions, so a comparison also fails when a change comes too early or is sent
// twice.
QStringList texts(const QList<NetChange> &changes)
{
    QStringList lines;
    for (const NetChange &change : changes)
        lines.append(change.toString());
    return lines;
}

// Dereferences the result without a check, so it is for literals that do parse.
Cidr cidr(const char *text)
{
    return *Cidr::parse(QLatin1String(text));
}

TEST(NetCommands, AdapterIsReadyBeforeATunnelRulePerFamily)
{
    const TunnelConfig tunnel = config(QStringLiteral("0.0.0.0/0, 10.8.0.0/16"));
    const Command setconf = setconfCommand(tunnel, Tools {});
    EXPECT_EQ(QStringList {setconf.program} + setconf.arguments, (QStringList {"wg", "setconf", "Talvik0", "/dev/stdin"}));
    // The order matters to the kernel: it refuses a route through a link that is down, so the link
    // is brought up before the routes. The throw route for the endpoint ends the lookup in the
    // tunnel table, and the search goes on in the later rules. The policy rules are a separate
    // list, so that traffic can be steered into the table once it is filled.
    EXPECT_EQ(texts(adapterChanges(tunnel, {})), (QStringList {"address add 10.100.0.2/32 dev Talvik0",
                                                               "address add fd00::2/128 dev Talvik0",
                                                               "link set dev Talvik0 mtu 1420 up",
                                                               "route add 0.0.0.0/0 dev Talvik0 table 21590",
                                                               "route add 10.8.0.0/16 dev Talvik0 table 21590",
                                                               "route add throw 203.0.113.1/32 table 21590"}));
    // No IPv6 network is allowed: no IPv6 rule.
    EXPECT_EQ(texts(ruleChanges(tunnel)), QStringList {"-4 rule add not fwmark 0x5456 table 21590 priority 21590"});
    // The IPv6 network is given first here, yet the IPv4 rule still comes first: the order does
    // not follow the configuration.
    EXPECT_EQ(texts(ruleChanges(config(QStringLiteral("::/0, 0.0.0.0/0")))),
              (QStringList {"-4 rule add not fwmark 0x5456 table 21590 priority 21590",
                            "-6 rule add not fwmark 0x5456 table 21590 priority 21590"}));
}

TEST(NetCommands, OnlyConnectedNetworksAndTheEndpointBypassTheTunnelTable)
{
    // Nothing of the main table is consulted before the tunnel table: a
    // network reaches the main table only by a throw route, and only in a
    // family the tunnel carries.
    const QList<Cidr> connected {cidr("192.168.1.0/24"), cidr("fe80::/64"), cidr("203.0.113.1/32")};
    struct Case {
        const char *allowed;
        const char *endpoint;
        QStringList throws;
    };
    const QList<Case> cases {
        {"0.0.0.0/0", "203.0.113.1:51820", {"192.168.1.0/24", "203.0.113.1/32"}},
        {"0.0.0.0/0, ::/0", "[fd00::1]:51820", {"192.168.1.0/24", "fe80::/64", "203.0.113.1/32", "fd00::1/128"}},
        {"::/0", "vpn.example:443", {"fe80::/64"}},
    };
    for (const Case &c : cases) {
        const TunnelConfig tunnel = config(QLatin1String(c.allowed), QLatin1String(c.endpoint));
        QStringList throws;
        for (const NetChange &change : adapterChanges(tunnel, connected)) {
            if (change.kind == NetChange::Kind::AddThrowRoute)
                throws.append(change.network.toString());
            // A route in any other table would affect traffic that the policy rule does not steer,
            // and the cleanup, which flushes this one table, would leave it behind.
            if (change.kind == NetChange::Kind::AddRoute || change.kind == NetChange::Kind::AddThrowRoute) {
                EXPECT_EQ(change.table, kRouteTable) << change.toString().toStdString();
            }
        }
        EXPECT_EQ(throws, c.throws) << c.allowed;
        // The family is copied from the rule itself, so this compares the rest: priority, table,
        // mark and the inverted match. The loop above it has already covered which networks are
        // thrown.
        for (const NetChange &rule : ruleChanges(tunnel))
            EXPECT_EQ(rule.rule, (PolicyRule {rule.rule.v6, 21590, 21590, 0x5456, true}));
    }
}

TEST(NetCommands, CleanupRemovesEveryRuleOfTheHelperAndNoOther)
{
    // Two sets left by killed helpers, the rule of an earlier version, and
    // rules of others, one of them at the same priority, in both families.
    const PolicyRule tunnelRule {false, 21590, 21590, 0x5456, true};
    const QList<PolicyRule> rules {
        {false, 0, 255, std::nullopt, false},
        {false, 21589, kMainTable, std::nullopt, false},
        tunnelRule,
        {true, 21590, 21590, 0x5456, true},
        tunnelRule,
        {false, 21590, 100, std::nullopt, false},
        {true, 21589, 100, std::nullopt, false},
        {false, 32766, kMainTable, std::nullopt, false},
    };
    // A rule is chosen by priority and table together: priority 21590 with table 100 stays, and so
    // does priority 21589 with table 100, while 21589 with the main table goes. The tunnel rule is
    // listed twice in IPv4 and so deleted twice, since one deletion removes one rule. In each
    // family the rules go before the flush, so no rule is left pointing at an emptied table.
    const QStringList expected {"-4 rule del priority 21589 table main",
                                "-4 rule del priority 21590 table 21590",
                                "-4 rule del priority 21590 table 21590",
                                "-4 route flush table 21590",
                                "-6 rule del priority 21590 table 21590",
                                "-6 route flush table 21590"};
    EXPECT_EQ(texts(cleanupChanges(rules)), expected);
    // With no rule listed the tables are still flushed, because routes can remain after their rule
    // has gone.
    EXPECT_EQ(texts(cleanupChanges({})), (QStringList {"-4 route flush table 21590", "-6 route flush table 21590"}));

    // The helper's start sends exactly that, in one batch, and runs nothing.
    test::RecordingRunner runner;
    test::RecordingRouting routing;
    routing.listedRules = rules;
    Tunnel tunnel(runner, routing, TunnelOptions {});
    tunnel.removeLeftovers();
    EXPECT_EQ(routing.batches.size(), 1);
    EXPECT_EQ(routing.changeTexts(), expected);
    EXPECT_TRUE(runner.commands.isEmpty());
}

TEST(ConnectedNetworks, OnlyNarrowLocalNetworksStayOutsideTheTunnel)
{
    struct Case {
        const char *network;
        bool local;
    };
    const QList<Case> cases {
        {"192.168.1.0/24", true},   {"10.20.0.0/16", true},      {"172.31.255.0/24", true},
        {"169.254.0.0/16", true},   {"fe80::/64", true},         {"fd99::/64", true},
        {"fc00:1::/64", true},      {"10.0.0.0/8", false},       {"172.16.0.0/12", false},
        {"10.0.0.0/15", false},     {"fd00::/48", false},        {"100.64.0.0/24", false},
        {"198.18.100.0/24", false}, {"192.0.2.7/32", false},     {"172.32.0.0/24", false},
        {"2001:db8::/64", false},   {"0.0.0.0/1", false},        {"fec0::/64", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isLocalNetwork(cidr(c.network)), c.local) << c.network;

    // Each route goes one of three ways: local networks are returned, the others are put into the
    // second list, and a route of the adapter itself is dropped. fe80::/64 is on two interfaces
    // but is returned once.
    const QList<KernelRoute> routes {
        {cidr("192.168.1.0/24"), "eth0"}, {cidr("10.100.0.0/24"), "Talvik0"}, {cidr("198.18.100.0/24"), "eth1"},
        {cidr("fe80::/64"), "eth0"},      {cidr("fe80::/64"), "eth1"},        {cidr("2001:db8::/64"), "eth0"},
    };
    QList<Cidr> tunnelled;
    EXPECT_EQ(connectedNetworksFromRoutes(routes, &tunnelled), (QList<Cidr> {cidr("192.168.1.0/24"), cidr("fe80::/64")}));
    // The tunnel's own network is neither.
    EXPECT_EQ(tunnelled, (QList<Cidr> {cidr("198.18.100.0/24"), cidr("2001:db8::/64")}));

    // Both families are asked for.
    test::RecordingRouting routing;
    // The IPv6 route is listed first and comes back second, so the result is ordered by family and
    // not by the listing.
    routing.listedRoutes = {{cidr("fd00:1::/64"), "eth0"}, {cidr("192.168.1.0/24"), "eth0"}};
    EXPECT_EQ(connectedNetworks(routing), (QList<Cidr> {cidr("192.168.1.0/24"), cidr("fd00:1::/64")}));
}

TEST(IpAddress, NetworksOverlapWhenOneHoldsTheOther)
{
    struct Case {
        const char *a;
        const char *b;
        bool overlap;
    };
    // The two /25 networks share their first 24 bits and differ in the 25th, so neither holds the
    // other. ::/0 covers its own family and does not overlap an IPv4 network.
    const QList<Case> cases {
        {"0.0.0.0/0", "192.168.1.0/24", true}, {"10.0.0.0/8", "10.255.0.0/16", true},
        {"10.0.0.0/8", "11.0.0.0/8", false},   {"192.168.1.0/24", "192.168.1.128/25", true},
        {"192.168.1.0/25", "192.168.1.128/25", false}, {"::/0", "10.0.0.0/8", false},
        {"fd00::/8", "fd12::/64", true},       {"fd00::/8", "fe80::/64", false},
    };
    for (const Case &c : cases) {
        // Both directions are tried, because the answer must not depend on which of the two is the
        // wider network.
        EXPECT_EQ(cidr(c.a).overlaps(cidr(c.b)), c.overlap) << c.a << " " << c.b;
        EXPECT_EQ(cidr(c.b).overlaps(cidr(c.a)), c.overlap) << c.b << " " << c.a;
    }
    EXPECT_EQ(cidr("10.1.2.3/8").masked(), cidr("10.0.0.0/8"));
    // A prefix that ends inside a byte: 17 bits keep fd12 and the top bit of 3456, which is 0, so
    // the whole second group becomes zero.
    EXPECT_EQ(cidr("fd12:3456::1/17").masked(), cidr("fd12::/17"));
}

TEST(NetCommands, PrivateKeyTravelsOnlyThroughStandardInput)
{
    for (const bool obfuscating : {false, true}) {
        Tools tools;
        tools.obfuscating = obfuscating;
        const Command command = setconfCommand(config(QStringLiteral("::/0")), tools);
        // Arguments can be read by other users in the process list, so the key has to go through
        // the input, which is also flagged as secret.
        EXPECT_FALSE(command.arguments.join(u' ').contains(kPrivateKey));
        EXPECT_TRUE(command.secretInput);
        const QString setconf = QString::fromUtf8(command.input);
        EXPECT_TRUE(setconf.contains(QStringLiteral("PrivateKey = ") + kPrivateKey));
        // WireGuard puts this mark on its encrypted packets. The policy rule takes packets without
        // the mark, so the tunnel's own packets stay out of the tunnel table instead of being sent
        // back into the tunnel.
        EXPECT_TRUE(setconf.contains(QStringLiteral("FwMark = 0x5456\n")));
        EXPECT_TRUE(setconf.contains(QStringLiteral("Endpoint = 203.0.113.1:51820\n")));
        EXPECT_TRUE(setconf.contains(QStringLiteral("PersistentKeepalive = 25\n")));
        // Plain WireGuard tools would refuse the obfuscation keys.
        EXPECT_EQ(setconf.contains(QStringLiteral("Jc = 4\n")), obfuscating);
        EXPECT_EQ(setconf.contains(QStringLiteral("H1 = 7\n")), obfuscating);
    }
}

// The lines of one chain of a script, without the chain header.
QStringList chainLines(const QString &script, const QString &chain)
{
    // The word "chain" and the opening brace are part of the search, so asking for dns does not
    // find tunnel_dns. A chain that is absent gives an empty list, which some tests use to see
    // that it was not written.
    const qsizetype start = script.indexOf(QStringLiteral("chain %1 {").arg(chain));
    if (start < 0)
        return {};
    // The closing brace is recognised by its line break and four spaces of indentation, so the
    // braces of address sets inside a rule do not end the chain.
    const qsizetype end = script.indexOf(QStringLiteral("\n    }"), start);
    QStringList lines = script.mid(start, end - start).split(u'\n');
    lines.removeFirst();
    for (QString &l : lines)
        l = l.trimmed();
    return lines;
}

// Counts loads of the table apart from any other command the runner was given.
qsizetype nftLoads(const test::RecordingRunner &runner)
{
    return std::count_if(runner.commands.cbegin(), runner.commands.cend(),
                         [](const Command &c) { return c.program == QLatin1String("nft"); });
}

// The whole set is given at once; only a change of the table runs nft (the
// client sets its rules at every start and connection).
TEST(Firewall, SetReplacesTheRulesAndRecordsTheirOwner)
{
    test::RecordingRunner runner;
    test::RecordingRouting routing;
    routing.listedRoutes = {{cidr("192.168.1.0/24"), "eth0"}, {cidr("198.18.100.0/24"), "eth1"}};
    Tunnel tunnel(runner, routing, TunnelOptions {});
    Firewall firewall(runner, routing, tunnel, {{*IpAddress::parse("192.0.2.10")}, {*IpAddress::parse("192.0.2.53")}});

    // The first call runs nft even for an empty set: a new Firewall has loaded no table yet, so it
    // cannot skip the load as a repetition.
    firewall.set({}, {}, 1000);
    EXPECT_EQ(nftLoads(runner), 1);
    firewall.set({QStringLiteral("Talvik-AllowDHCP")}, {}, 1000);
    EXPECT_EQ(nftLoads(runner), 2);
    // The DHCP exception is bounded by the local networks the kernel lists.
    const QByteArray dhcp = runner.commands.last().input;
    EXPECT_TRUE(dhcp.contains("udp sport 68 udp dport 67 ip daddr 192.168.1.0/24 counter accept"));
    EXPECT_FALSE(dhcp.contains("198.18.100.0/24"));
    firewall.set({QStringLiteral("Talvik-AllowDHCP")}, {}, 1000);
    EXPECT_EQ(nftLoads(runner), 2) << "the same table is not loaded again";

    // Another caller puts the kill switch in force: the backend exception is its.
    firewall.set({QStringLiteral("Talvik-KillSwitch"), QStringLiteral("Talvik-AllowVPN")}, {cidr("192.168.7.0/24")}, 1001);
    EXPECT_EQ(nftLoads(runner), 3);
    EXPECT_EQ(firewall.owner(), 1001u);
    const QByteArray both = runner.commands.last().input;
    EXPECT_TRUE(both.contains("meta skuid 1001 ip daddr { 192.0.2.10 } tcp dport 443 counter accept"));
    EXPECT_TRUE(both.contains("ip daddr 192.168.7.0/24 counter accept comment \"Talvik-KillSwitch\""));
    // The DHCP rule was set before and is not named in this call, so it has to be gone: a call
    // replaces the set and does not add to it.
    EXPECT_FALSE(both.contains("Talvik-AllowDHCP"));

    // Removing the last rule also clears the owner, and the caller, 1002, is not recorded in place
    // of 1001.
    firewall.set({}, {}, 1002);
    // Naming the table first creates it if it does not exist, so the delete that follows cannot
    // fail for want of a table.
    EXPECT_EQ(runner.commands.last().input, QByteArray("table inet talvik\ndelete table inet talvik\n"));
    EXPECT_TRUE(firewall.active().isEmpty());
    EXPECT_EQ(firewall.owner(), std::nullopt);

    // A refused table changes nothing.
    runner.failing.insert(QStringLiteral("nft"), "Error: Operation not permitted");
    EXPECT_THROW(firewall.set({QStringLiteral("Talvik-KillSwitch")}, {}, 1000), HelperError);
    EXPECT_TRUE(firewall.active().isEmpty());
    EXPECT_EQ(firewall.owner(), std::nullopt);
}

TEST(Firewall, RuleNamesAndExclusionsAreCheckedWholeBeforeAnythingChanges)
{
    EXPECT_EQ(parseRuleNames(QString()), QSet<QString> {});
    EXPECT_EQ(parseRuleNames(QStringLiteral("Talvik-KillSwitch, Talvik-AllowVPN,Talvik-KillSwitch")),
              (QSet<QString> {QStringLiteral("Talvik-KillSwitch"), QStringLiteral("Talvik-AllowVPN")}));
    EXPECT_EQ(parseExclusions(QStringLiteral("192.168.1.5/24, fd00::/8,192.168.1.0/24")),
              (QList<Cidr> {cidr("192.168.1.0/24"), cidr("fd00::/8")}));
    EXPECT_EQ(parseExclusions(QStringLiteral("  ")), QList<Cidr> {});

    QStringList many;
    for (int i = 0; i < 1025; ++i)
        many.append(QStringLiteral("10.%1.%2.0/24").arg(i / 256).arg(i % 256));
    struct Case {
        QString rules;
        QString exclude;
        const char *error;
    };
    const QList<Case> cases {
        {QStringLiteral("Talvik-KillSwitch,Talvik-Everything"), {}, "unknown firewall rule"},
        {QStringLiteral("Talvik-KillSwitch,"), {}, "unknown firewall rule"},
        {{}, QStringLiteral("10.0.0.0/8, 10.0.0.0/33"), "exclude entry 2 is not a network"},
        {{}, QStringLiteral("10.0.0.0/8,,"), "exclude entry 2 is not a network"},
        {{}, QStringLiteral("example.com"), "exclude entry 1 is not a network"},
        {{}, QStringLiteral("fd00::/8, ::/0"), "exclude entry 2 is a whole address family"},
        {{}, QStringLiteral("0.0.0.0/0"), "exclude entry 1 is a whole address family"},
        {{}, many.join(u','), "exclude has more than 1024 entries"},
    };
    for (const Case &c : cases) {
        try {
            parseRuleNames(c.rules);
            parseExclusions(c.exclude);
            // Reached only when neither parser throws. Each case has one bad list and leaves the
            // other empty, which is valid.
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const HelperError &error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
    EXPECT_EQ(parseExclusions(many.mid(1).join(u',')).size(), 1024);
}

TEST(Firewall, OnlyExclusionsOutsideTheTunnelsNetworksAreLetOut)
{
    const QList<Cidr> exclusions {cidr("192.168.1.0/24"), cidr("10.8.0.0/16"), cidr("fd00:1::/64")};
    struct Case {
        const char *name;
        QList<Cidr> allowed;
        QList<Cidr> outside;
    };
    const QList<Case> cases {
        {"no tunnel", {}, exclusions},
        {"full tunnel", {cidr("0.0.0.0/0"), cidr("::/0")}, {}},
        {"IPv4 full tunnel", {cidr("0.0.0.0/0")}, {cidr("fd00:1::/64")}},
        {"split tunnel", {cidr("10.0.0.0/8"), cidr("192.168.1.128/25")}, {cidr("fd00:1::/64")}},
        {"split tunnel beside them", {cidr("10.9.0.0/16"), cidr("fd00:2::/64")}, exclusions},
    };
    for (const Case &c : cases)
        EXPECT_EQ(outsideTunnel(exclusions, c.allowed), c.outside) << c.name;
}

TEST(NftRuleset, AllSevenRulesInTheirWorkingOrder)
{
    const auto names = firewallRuleNames();
    const QSet<QString> all(names.begin(), names.end());
    RulesetContext context;
    context.transport = config(QStringLiteral("0.0.0.0/0")).endpoint;
    context.daemonUid = 0;
    // The IPv6 network adds no DHCP line: ports 67 and 68 belong to DHCP for IPv4.
    context.connected = {*Cidr::parse(QStringLiteral("192.168.1.0/24")), *Cidr::parse(QStringLiteral("fe80::/64"))};
    context.excluded = {cidr("192.168.7.0/24"), cidr("fd00:7::/64")};
    context.ownerUid = 1000;
    context.backendAddresses = {*IpAddress::parse("192.0.2.10"), *IpAddress::parse("2001:db8::10")};
    context.backendResolvers = {*IpAddress::parse("192.0.2.53")};
    const QString script = nftScript(all, context);
    EXPECT_TRUE(script.startsWith(QStringLiteral("table inet talvik\ndelete table inet talvik\ntable inet talvik {\n")));
    // The listed servers get a return, not an accept: the packet goes back to the calling chain
    // and still has to pass the rules there, the final drop included.
    const QStringList dns {
        "ip daddr { 1.1.1.1, 8.8.8.8, 1.0.0.1, 8.8.4.4 } counter return comment \"Talvik-BlockDNS-Allow\"",
        "udp dport 53 counter drop comment \"Talvik-BlockDNS-UDP\"",
        "tcp dport 53 counter drop comment \"Talvik-BlockDNS-TCP\"",
    };
    EXPECT_EQ(chainLines(script, QStringLiteral("dns")), dns);
    // The first matching accept or drop decides within this chain, so the order is the meaning.
    // The owner's backend lines come before the jump to dns, which would otherwise drop the
    // queries to 192.0.2.53. The accepts follow, and the drop that catches the rest must be last.
    // Neighbour discovery is limited to hop limit 255, which a packet that crossed a router no
    // longer has.
    const QStringList output {
        "type filter hook output priority filter; policy accept;",
        "meta skuid 1000 ip daddr { 192.0.2.10 } tcp dport 443 counter accept comment \"Talvik-KillSwitch\"",
        "meta skuid 1000 ip daddr { 192.0.2.53 } meta l4proto { tcp, udp } th dport 53 counter accept comment "
        "\"Talvik-KillSwitch\"",
        "meta skuid 1000 ip6 daddr { 2001:db8::10 } tcp dport 443 counter accept comment \"Talvik-KillSwitch\"",
        "oifname != \"lo\" jump dns",
        "oifname \"lo\" counter accept comment \"Talvik-AllowLoopback\"",
        "ip daddr 127.0.0.0/8 counter accept comment \"Talvik-AllowLoopback\"",
        "oifname \"Talvik0\" counter accept comment \"Talvik-AllowVPN\"",
        "udp sport 68 udp dport 67 ip daddr 255.255.255.255 counter accept comment \"Talvik-AllowDHCP\"",
        "udp sport 68 udp dport 67 ip daddr 192.168.1.0/24 counter accept comment \"Talvik-AllowDHCP\"",
        "meta mark 0x5456 counter accept comment \"Talvik-KillSwitch\"",
        "meta skuid 0 ip daddr 203.0.113.1 udp dport 51820 counter accept comment \"Talvik-KillSwitch\"",
        "ip daddr 192.168.7.0/24 counter accept comment \"Talvik-KillSwitch\"",
        "ip6 daddr fd00:7::/64 counter accept comment \"Talvik-KillSwitch\"",
        "icmpv6 type { nd-router-solicit, nd-router-advert, nd-neighbor-solicit, nd-neighbor-advert } ip6 hoplimit 255 "
        "counter accept comment \"Talvik-KillSwitch\"",
        "counter drop comment \"Talvik-KillSwitch\"",
    };
    EXPECT_EQ(chainLines(script, QStringLiteral("output")), output);
    // Forwarded packets have no local sending user, so no line here matches on one. The adapter is
    // accepted as output and as input, since replies come back through it.
    const QStringList forward {
        "type filter hook forward priority filter; policy accept;",
        "jump dns",
        "oifname \"Talvik0\" counter accept comment \"Talvik-AllowVPN\"",
        "iifname \"Talvik0\" counter accept comment \"Talvik-AllowVPN\"",
        "counter drop comment \"Talvik-KillSwitch\"",
    };
    EXPECT_EQ(chainLines(script, QStringLiteral("forward")), forward);
}

TEST(NftRuleset, EverySubsetRendersExactlyItsRules)
{
    const QStringList names = firewallRuleNames();
    // Seven names give 128 subsets, and bit n of the mask stands for the name at index n.
    for (int mask = 0; mask < 128; ++mask) {
        QSet<QString> active;
        for (int bit = 0; bit < 7; ++bit) {
            if (mask & (1 << bit))
                active.insert(names.at(bit));
        }
        // The context is empty, so the script has no owner, endpoint or network exceptions and
        // depends on the subset alone.
        const QString script = nftScript(active, {});
        // Deleting by name is exact: the rules found again are the active ones.
        EXPECT_EQ(activeRulesFromListing(script), active) << mask;
        const QStringList output = chainLines(script, QStringLiteral("output"));
        const QStringList forward = chainLines(script, QStringLiteral("forward"));
        if (active.isEmpty()) {
            EXPECT_EQ(script, QStringLiteral("table inet talvik\ndelete table inet talvik\n"));
            continue;
        }
        // Bits 4, 5 and 6 (16 + 32 + 64 = 0x70) are the three DNS rules, so this depends on the
        // order of firewallRuleNames(). Mask 0x11, for example, holds the DNS rule at index 4 and
        // the rule at index 0.
        const bool dns = (mask & 0x70) != 0;
        const bool killSwitch = active.contains(QStringLiteral("Talvik-KillSwitch"));
        // DNS checks come before any accept, so no allow rule lets port 53
        // past them, in either hook.
        EXPECT_EQ(output.value(1) == QLatin1String("oifname != \"lo\" jump dns"), dns) << mask;
        EXPECT_EQ(forward.value(1) == QLatin1String("jump dns"), dns) << mask;
        // Forwarded traffic is filtered whenever either protection holds.
        EXPECT_EQ(!forward.isEmpty(), dns || killSwitch) << mask;
        const QString drop = QStringLiteral("counter drop comment \"Talvik-KillSwitch\"");
        if (killSwitch) {
            EXPECT_EQ(output.last(), drop) << mask;
            EXPECT_EQ(forward.last(), drop) << mask;
            EXPECT_TRUE(output.contains(QStringLiteral("meta mark 0x5456 counter accept comment \"Talvik-KillSwitch\"")));
        } else {
            EXPECT_FALSE(script.contains(drop)) << mask;
        }
    }
}

TEST(NftRuleset, TransportExceptionIsTheDaemonsTrafficToTheEndpoint)
{
    const QSet<QString> killSwitch {QStringLiteral("Talvik-KillSwitch")};
    RulesetContext context;
    context.daemonUid = 0;
    // The brackets only separate the address from the port in the configuration. The rule has the
    // bare address, and its family selects ip6 daddr.
    context.transport = config(QStringLiteral("::/0"), QStringLiteral("[fd00::1]:443")).endpoint;
    EXPECT_TRUE(nftScript(killSwitch, context).contains(QStringLiteral("meta skuid 0 ip6 daddr fd00::1 udp dport 443 counter accept")));
    // A helper running unprivileged with the network capability.
    context.daemonUid = 990;
    EXPECT_TRUE(nftScript(killSwitch, context).contains(QStringLiteral("meta skuid 990 ip6 daddr fd00::1 udp dport 443")));
    // A host name is resolved by the tunnel, not here: only the mark applies.
    context.transport = config(QStringLiteral("::/0"), QStringLiteral("vpn.example:443")).endpoint;
    const QString named = nftScript(killSwitch, context);
    EXPECT_FALSE(named.contains(QStringLiteral("udp dport")));
    EXPECT_TRUE(named.contains(QStringLiteral("meta mark 0x5456")));
    // No tunnel started yet: no address exception at all.
    EXPECT_FALSE(nftScript(killSwitch, {}).contains(QStringLiteral("udp dport")));
}

// The owner's way to the backend is part of the kill switch: nothing of it
// without the kill switch or without an owner, and only TCP 443 to the API
// addresses and port 53 to the resolvers, each in its family.
TEST(NftRuleset, BackendExceptionIsTheOwnersAndNarrow)
{
    RulesetContext context;
    context.backendAddresses = {*IpAddress::parse("192.0.2.10")};
    // The same resolver is given twice and must appear once in the set. The API address is IPv4
    // and the resolver IPv6, so two lines are expected and not four.
    context.backendResolvers = {*IpAddress::parse("2001:db8::53"), *IpAddress::parse("2001:db8::53")};
    const auto backendLines = [](const QSet<QString> &active, const RulesetContext &c) {
        // Selecting by "meta skuid" finds the backend lines alone because the context has no
        // transport endpoint, whose exception also matches on a user.
        return chainLines(nftScript(active, c), QStringLiteral("output")).filter(QStringLiteral("meta skuid"));
    };
    const QSet<QString> killSwitch {QStringLiteral("Talvik-KillSwitch")};
    EXPECT_EQ(backendLines(killSwitch, context), QStringList {}) << "no owner";
    context.ownerUid = 1000;
    EXPECT_EQ(backendLines({QStringLiteral("Talvik-AllowVPN"), QStringLiteral("Talvik-BlockDNS-UDP")}, context),
              QStringList {})
        << "no kill switch";
    EXPECT_EQ(backendLines(killSwitch, context),
              (QStringList {"meta skuid 1000 ip daddr { 192.0.2.10 } tcp dport 443 counter accept comment \"Talvik-KillSwitch\"",
                            "meta skuid 1000 ip6 daddr { 2001:db8::53 } meta l4proto { tcp, udp } th dport 53 counter "
                            "accept comment \"Talvik-KillSwitch\""}));
    // With an owner and a kill switch but no addresses the lines are left out altogether, not
    // written with an empty set.
    context.backendAddresses.clear();
    context.backendResolvers.clear();
    EXPECT_EQ(backendLines(killSwitch, context), QStringList {}) << "nothing configured";
}

// The helper's own DNS guard of a running tunnel holds with or without the
// client's rules, and is never read back as one of them.
TEST(NftRuleset, TunnelDnsLeavesOnlyThroughTheTunnelOrToItsServers)
{
    RulesetContext context;
    context.tunnelDns = QList<IpAddress> {*IpAddress::parse("10.66.0.1"), *IpAddress::parse("fd66::1")};
    for (const QSet<QString> &active : {QSet<QString> {}, QSet<QString> {QStringLiteral("Talvik-BlockDNS-UDP")}}) {
        const QString script = nftScript(active, context);
        // Marked packets, the tunnel's encrypted traffic, return first, so an endpoint on port 53
        // is not cut off. Queries to the tunnel's servers return as well, and other traffic to
        // port 53 is dropped.
        EXPECT_EQ(chainLines(script, QStringLiteral("tunnel_dns")),
                  (QStringList {"meta mark 0x5456 return", "ip daddr { 10.66.0.1 } return", "ip6 daddr { fd66::1 } return",
                                "udp dport 53 counter drop comment \"Talvik-TunnelDNS\"",
                                "tcp dport 53 counter drop comment \"Talvik-TunnelDNS\""}));
        // As the first rule of the hook this runs before any accept. Loopback and the adapter are
        // exempt, so local resolvers and queries inside the tunnel are not checked.
        EXPECT_EQ(chainLines(script, QStringLiteral("output")).value(1),
                  QStringLiteral("oifname != { \"lo\", \"Talvik0\" } jump tunnel_dns"));
        EXPECT_EQ(activeRulesFromListing(script), active);
    }
    // The guard depends on this optional having a value. Without one and without active rules the
    // script only removes the table.
    context.tunnelDns.reset();
    EXPECT_EQ(nftScript({}, context), QStringLiteral("table inet talvik\ndelete table inet talvik\n"));
}

TEST(NetCommands, DnsGoesToTheTunnelsServersForEveryName)
{
    const TunnelConfig tunnel = parseTunnelConfig(
        QStringLiteral("[Interface]\nPrivateKey = %1\nAddress = 10.100.0.2/32\nDNS = 10.66.0.1, fd66::1\n[Peer]\n"
                       "PublicKey = %2\nAllowedIPs = 0.0.0.0/0\nEndpoint = 203.0.113.1:51820\n")
            .arg(kPrivateKey, kPublicKey));
    // A bar separates the command line from its input, so an expected text that ends in the bar
    // also says that nothing is written to the command.
    const auto lines = [](const QList<Command> &commands) {
        QStringList texts;
        for (const Command &command : commands)
            texts.append((QStringList {command.program} + command.arguments).join(u' ') + u'|' + QString::fromLatin1(command.input));
        return texts;
    };
    // The domain "~." routes every name to this link's servers, not just names under a search
    // domain.
    EXPECT_EQ(lines(dnsCommands(tunnel, ResolverManager::Resolved)),
              (QStringList {"resolvectl dns Talvik0 10.66.0.1 fd66::1|", "resolvectl domain Talvik0 ~.|",
                            "resolvectl default-route Talvik0 true|"}));
    // resolvconf takes the servers as resolv.conf lines on its input, so both travel in a single
    // command.
    EXPECT_EQ(lines(dnsCommands(tunnel, ResolverManager::Resolvconf)),
              QStringList {"resolvconf -a Talvik0 -m 0 -x|nameserver 10.66.0.1\nnameserver fd66::1\n"});
    EXPECT_EQ(dnsCommands(tunnel, ResolverManager::None), QList<Command> {});
    EXPECT_EQ(dnsCommands(config(QStringLiteral("0.0.0.0/0")), ResolverManager::Resolved), QList<Command> {});
}

TEST(NftRuleset, ReadsRuleNamesBackFromAListing)
{
    // A listing from nft differs from the script that was loaded: it is indented with tabs and has
    // packet and byte counts after each counter. Reading by the quoted comment is unaffected by
    // both, and a comment that is not one of the rule names is ignored.
    const QString listing = QStringLiteral(
        "table inet talvik {\n\tchain output {\n"
        "\t\toifname \"Talvik0\" counter packets 3 bytes 180 accept comment \"Talvik-AllowVPN\"\n"
        "\t\tcounter packets 0 bytes 0 drop comment \"Talvik-KillSwitch\"\n"
        "\t\tcounter packets 0 bytes 0 drop comment \"someone-else\"\n\t}\n}\n");
    EXPECT_EQ(activeRulesFromListing(listing),
              (QSet<QString> {QStringLiteral("Talvik-AllowVPN"), QStringLiteral("Talvik-KillSwitch")}));
}

} // namespace
} // namespace talvik::helper
