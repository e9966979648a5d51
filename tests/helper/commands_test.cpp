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

const QString kPrivateKey = QStringLiteral("yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=");
const QString kPublicKey = QStringLiteral("xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=");

TunnelConfig config(const QString &allowedIps, const QString &endpoint = QStringLiteral("203.0.113.1:51820"))
{
    return parseTunnelConfig(QStringLiteral("[Interface]\nPrivateKey = %1\nAddress = 10.100.0.2/32, fd00::2/128\n"
                                            "Jc = 4\nH1 = 7\n[Peer]\nPublicKey = %2\nAllowedIPs = %3\n"
                                            "Endpoint = %4\nPersistentKeepalive = 25\n")
                                 .arg(kPrivateKey, kPublicKey, allowedIps, endpoint));
}

QStringList texts(const QList<NetChange> &changes)
{
    QStringList lines;
    for (const NetChange &change : changes)
        lines.append(change.toString());
    return lines;
}

Cidr cidr(const char *text)
{
    return *Cidr::parse(QLatin1String(text));
}

TEST(NetCommands, AdapterIsReadyBeforeATunnelRulePerFamily)
{
    const TunnelConfig tunnel = config(QStringLiteral("0.0.0.0/0, 10.8.0.0/16"));
    const Command setconf = setconfCommand(tunnel, Tools {});
    EXPECT_EQ(QStringList {setconf.program} + setconf.arguments, (QStringList {"wg", "setconf", "Talvik0", "/dev/stdin"}));
    EXPECT_EQ(texts(adapterChanges(tunnel, {})), (QStringList {"address add 10.100.0.2/32 dev Talvik0",
                                                               "address add fd00::2/128 dev Talvik0",
                                                               "link set dev Talvik0 mtu 1420 up",
                                                               "route add 0.0.0.0/0 dev Talvik0 table 21590",
                                                               "route add 10.8.0.0/16 dev Talvik0 table 21590",
                                                               "route add throw 203.0.113.1/32 table 21590"}));
    // No IPv6 network is allowed: no IPv6 rule.
    EXPECT_EQ(texts(ruleChanges(tunnel)), QStringList {"-4 rule add not fwmark 0x5456 table 21590 priority 21590"});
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
            if (change.kind == NetChange::Kind::AddRoute || change.kind == NetChange::Kind::AddThrowRoute) {
                EXPECT_EQ(change.table, kRouteTable) << change.toString().toStdString();
            }
        }
        EXPECT_EQ(throws, c.throws) << c.allowed;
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
    const QStringList expected {"-4 rule del priority 21589 table main",
                                "-4 rule del priority 21590 table 21590",
                                "-4 rule del priority 21590 table 21590",
                                "-4 route flush table 21590",
                                "-6 rule del priority 21590 table 21590",
                                "-6 route flush table 21590"};
    EXPECT_EQ(texts(cleanupChanges(rules)), expected);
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

TEST(ConnectedNetworks, KeepsTheLinksOwnNetworksButNotTheTunnelsOrOverwideOnes)
{
    const QList<KernelRoute> routes {
        {cidr("192.168.1.0/24"), "eth0"}, {cidr("10.100.0.0/24"), "Talvik0"}, {cidr("0.0.0.0/1"), "eth0"},
        {cidr("10.0.0.0/8"), "eth1"},     {cidr("192.0.2.7/32"), "ppp0"},     {cidr("fe80::/64"), "eth0"},
        {cidr("fe80::/64"), "eth1"},      {cidr("2000::/3"), "eth0"},         {cidr("0.0.0.0/0"), "eth0"},
    };
    QStringList networks;
    for (const Cidr &network : connectedNetworksFromRoutes(routes))
        networks.append(network.toString());
    EXPECT_EQ(networks, (QStringList {"192.168.1.0/24", "10.0.0.0/8", "192.0.2.7/32", "fe80::/64"}));

    // Both families are asked for.
    test::RecordingRouting routing;
    routing.listedRoutes = {{cidr("fd00:1::/64"), "eth0"}, {cidr("192.168.1.0/24"), "eth0"}};
    EXPECT_EQ(connectedNetworks(routing), (QList<Cidr> {cidr("192.168.1.0/24"), cidr("fd00:1::/64")}));
}

TEST(NetCommands, PrivateKeyTravelsOnlyThroughStandardInput)
{
    for (const bool obfuscating : {false, true}) {
        Tools tools;
        tools.obfuscating = obfuscating;
        const Command command = setconfCommand(config(QStringLiteral("::/0")), tools);
        EXPECT_FALSE(command.arguments.join(u' ').contains(kPrivateKey));
        EXPECT_TRUE(command.secretInput);
        const QString setconf = QString::fromUtf8(command.input);
        EXPECT_TRUE(setconf.contains(QStringLiteral("PrivateKey = ") + kPrivateKey));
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
    const qsizetype start = script.indexOf(QStringLiteral("chain %1 {").arg(chain));
    if (start < 0)
        return {};
    const qsizetype end = script.indexOf(QStringLiteral("\n    }"), start);
    QStringList lines = script.mid(start, end - start).split(u'\n');
    lines.removeFirst();
    for (QString &l : lines)
        l = l.trimmed();
    return lines;
}

// Only a change of the rules in force runs nft: deleting a rule that is not
// in force (as the client does for every rule before it applies its own)
// leaves the table alone.
TEST(Firewall, RunsNftOnlyWhenTheRulesInForceChange)
{
    test::RecordingRunner runner;
    test::RecordingRouting routing;
    routing.listedRoutes = {{cidr("192.168.1.0/24"), "eth0"}};
    Firewall firewall(runner, routing, [] { return std::optional<Endpoint>(); });
    const auto nftRuns = [&runner] {
        return std::count_if(runner.commands.cbegin(), runner.commands.cend(),
                             [](const Command &c) { return c.program == QLatin1String("nft"); });
    };

    firewall.remove(QStringLiteral("Talvik-KillSwitch"));
    EXPECT_EQ(nftRuns(), 0);
    firewall.add(QStringLiteral("Talvik-AllowDHCP"));
    EXPECT_EQ(nftRuns(), 1);
    // The DHCP exception is bounded by the networks the kernel lists.
    EXPECT_TRUE(runner.commands.last().input.contains("udp sport 68 udp dport 67 ip daddr 192.168.1.0/24 counter accept"));
    firewall.remove(QStringLiteral("Talvik-AllowDHCP"));
    firewall.add(QStringLiteral("Talvik-KillSwitch"));
    EXPECT_EQ(nftRuns(), 3);
    firewall.remove(QStringLiteral("Talvik-AllowVPN"));
    EXPECT_EQ(nftRuns(), 3);
    firewall.remove(QStringLiteral("Talvik-KillSwitch"));
    EXPECT_EQ(nftRuns(), 4);
    EXPECT_TRUE(firewall.active().isEmpty());
    EXPECT_THROW(firewall.remove(QStringLiteral("Talvik-Unknown")), HelperError) << "names are still checked";
}

TEST(NftRuleset, AllSevenRulesInTheirWorkingOrder)
{
    const auto names = firewallRuleNames();
    const QSet<QString> all(names.begin(), names.end());
    RulesetContext context;
    context.transport = config(QStringLiteral("0.0.0.0/0")).endpoint;
    context.daemonUid = 0;
    context.connected = {*Cidr::parse(QStringLiteral("192.168.1.0/24")), *Cidr::parse(QStringLiteral("fe80::/64"))};
    const QString script = nftScript(all, context);
    EXPECT_TRUE(script.startsWith(QStringLiteral("table inet talvik\ndelete table inet talvik\ntable inet talvik {\n")));
    const QStringList dns {
        "ip daddr { 1.1.1.1, 8.8.8.8, 1.0.0.1, 8.8.4.4 } counter return comment \"Talvik-BlockDNS-Allow\"",
        "udp dport 53 counter drop comment \"Talvik-BlockDNS-UDP\"",
        "tcp dport 53 counter drop comment \"Talvik-BlockDNS-TCP\"",
    };
    EXPECT_EQ(chainLines(script, QStringLiteral("dns")), dns);
    const QStringList output {
        "type filter hook output priority filter; policy accept;",
        "oifname != \"lo\" jump dns",
        "oifname \"lo\" counter accept comment \"Talvik-AllowLoopback\"",
        "ip daddr 127.0.0.0/8 counter accept comment \"Talvik-AllowLoopback\"",
        "oifname \"Talvik0\" counter accept comment \"Talvik-AllowVPN\"",
        "udp sport 68 udp dport 67 ip daddr 255.255.255.255 counter accept comment \"Talvik-AllowDHCP\"",
        "udp sport 68 udp dport 67 ip daddr 192.168.1.0/24 counter accept comment \"Talvik-AllowDHCP\"",
        "meta mark 0x5456 counter accept comment \"Talvik-KillSwitch\"",
        "meta skuid 0 ip daddr 203.0.113.1 udp dport 51820 counter accept comment \"Talvik-KillSwitch\"",
        "icmpv6 type { nd-router-solicit, nd-router-advert, nd-neighbor-solicit, nd-neighbor-advert } ip6 hoplimit 255 "
        "counter accept comment \"Talvik-KillSwitch\"",
        "counter drop comment \"Talvik-KillSwitch\"",
    };
    EXPECT_EQ(chainLines(script, QStringLiteral("output")), output);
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
    for (int mask = 0; mask < 128; ++mask) {
        QSet<QString> active;
        for (int bit = 0; bit < 7; ++bit) {
            if (mask & (1 << bit))
                active.insert(names.at(bit));
        }
        const QString script = nftScript(active, {});
        // Deleting by name is exact: the rules found again are the active ones.
        EXPECT_EQ(activeRulesFromListing(script), active) << mask;
        const QStringList output = chainLines(script, QStringLiteral("output"));
        const QStringList forward = chainLines(script, QStringLiteral("forward"));
        if (active.isEmpty()) {
            EXPECT_EQ(script, QStringLiteral("table inet talvik\ndelete table inet talvik\n"));
            continue;
        }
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

TEST(NftRuleset, ReadsRuleNamesBackFromAListing)
{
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
