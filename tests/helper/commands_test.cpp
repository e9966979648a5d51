#include "net_commands.h"
#include "nft_ruleset.h"

#include <gtest/gtest.h>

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

QStringList line(const Command &command)
{
    return QStringList {command.program} + command.arguments;
}

TEST(NetCommands, BringsUpAdapterWithPolicyRoutingPerFamily)
{
    const QList<Command> commands = upCommands(config(QStringLiteral("0.0.0.0/0, 10.8.0.0/16")), Tools {});
    QList<QStringList> lines;
    for (const Command &command : commands)
        lines.append(line(command));
    const QList<QStringList> expected {
        {"wg", "setconf", "Talvik0", "/dev/stdin"},
        {"ip", "-4", "address", "add", "10.100.0.2/32", "dev", "Talvik0"},
        {"ip", "-6", "address", "add", "fd00::2/128", "dev", "Talvik0"},
        {"ip", "link", "set", "dev", "Talvik0", "mtu", "1420", "up"},
        {"ip", "-4", "route", "add", "0.0.0.0/0", "dev", "Talvik0", "table", "21590"},
        {"ip", "-4", "route", "add", "10.8.0.0/16", "dev", "Talvik0", "table", "21590"},
        {"ip", "-4", "rule", "add", "not", "fwmark", "0x5456", "table", "21590", "priority", "21590"},
        {"ip", "-4", "rule", "add", "table", "main", "suppress_prefixlength", "0", "priority", "21589"},
    };
    EXPECT_EQ(lines, expected);
}

TEST(NetCommands, PrivateKeyTravelsOnlyThroughStandardInput)
{
    for (const bool obfuscating : {false, true}) {
        Tools tools;
        tools.obfuscating = obfuscating;
        const QList<Command> commands = upCommands(config(QStringLiteral("::/0")), tools);
        for (const Command &command : commands) {
            EXPECT_FALSE(command.arguments.join(u' ').contains(kPrivateKey));
            EXPECT_EQ(command.secretInput, command.input.contains(kPrivateKey.toLatin1()));
        }
        const QString setconf = QString::fromUtf8(commands.first().input);
        EXPECT_TRUE(commands.first().secretInput);
        EXPECT_TRUE(setconf.contains(QStringLiteral("FwMark = 0x5456\n")));
        EXPECT_TRUE(setconf.contains(QStringLiteral("Endpoint = 203.0.113.1:51820\n")));
        EXPECT_TRUE(setconf.contains(QStringLiteral("PersistentKeepalive = 25\n")));
        // Plain WireGuard tools would refuse the obfuscation keys.
        EXPECT_EQ(setconf.contains(QStringLiteral("Jc = 4\n")), obfuscating);
        EXPECT_EQ(setconf.contains(QStringLiteral("H1 = 7\n")), obfuscating);
    }
}

TEST(NetCommands, TeardownRemovesEveryRuleThatUpAdds)
{
    const QList<Command> up = upCommands(config(QStringLiteral("0.0.0.0/0, ::/0")), Tools {});
    QStringList down;
    for (const Command &command : downCommands(Tools {}))
        down.append(command.arguments.join(u' '));
    int rules = 0;
    for (const Command &command : up) {
        if (command.arguments.value(1) != QLatin1String("rule"))
            continue;
        ++rules;
        const QString deletion = QStringLiteral("%1 rule del priority %2").arg(command.arguments.first(), command.arguments.last());
        EXPECT_TRUE(down.contains(deletion)) << deletion.toStdString();
    }
    EXPECT_EQ(rules, 4);
    EXPECT_TRUE(down.contains(QStringLiteral("-4 route flush table 21590")));
    EXPECT_TRUE(down.contains(QStringLiteral("-6 route flush table 21590")));
    EXPECT_EQ(down.last(), QStringLiteral("link del dev Talvik0"));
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

TEST(NftRuleset, AllSevenRulesInTheirWorkingOrder)
{
    const auto names = firewallRuleNames();
    const QSet<QString> all(names.begin(), names.end());
    const QString script = nftScript(all, config(QStringLiteral("0.0.0.0/0")).endpoint);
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
        "udp sport 68 udp dport 67 counter accept comment \"Talvik-AllowDHCP\"",
        "meta mark 0x5456 counter accept comment \"Talvik-KillSwitch\"",
        "ip daddr 203.0.113.1 udp dport 51820 counter accept comment \"Talvik-KillSwitch\"",
        "counter drop comment \"Talvik-KillSwitch\"",
    };
    EXPECT_EQ(chainLines(script, QStringLiteral("output")), output);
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
        const QString script = nftScript(active, std::nullopt);
        // Deleting by name is exact: the rules found again are the active ones.
        EXPECT_EQ(activeRulesFromListing(script), active) << mask;
        const QStringList output = chainLines(script, QStringLiteral("output"));
        if (active.isEmpty()) {
            EXPECT_EQ(script, QStringLiteral("table inet talvik\ndelete table inet talvik\n"));
            continue;
        }
        const bool dns = (mask & 0x70) != 0;
        // DNS checks come before any accept, so no allow rule lets port 53 past them.
        EXPECT_EQ(output.value(1) == QLatin1String("oifname != \"lo\" jump dns"), dns) << mask;
        if (active.contains(QStringLiteral("Talvik-KillSwitch"))) {
            EXPECT_EQ(output.last(), QStringLiteral("counter drop comment \"Talvik-KillSwitch\"")) << mask;
            EXPECT_TRUE(output.contains(QStringLiteral("meta mark 0x5456 counter accept comment \"Talvik-KillSwitch\"")));
        } else {
            EXPECT_FALSE(script.contains(QStringLiteral("counter drop comment \"Talvik-KillSwitch\"")));
        }
    }
}

TEST(NftRuleset, TransportExceptionFollowsTheEndpoint)
{
    const QSet<QString> killSwitch {QStringLiteral("Talvik-KillSwitch")};
    const QString v6 = nftScript(killSwitch, config(QStringLiteral("::/0"), QStringLiteral("[fd00::1]:443")).endpoint);
    EXPECT_TRUE(v6.contains(QStringLiteral("ip6 daddr fd00::1 udp dport 443 counter accept")));
    // A host name is resolved by the tunnel, not here: only the mark applies.
    const QString named = nftScript(killSwitch, config(QStringLiteral("::/0"), QStringLiteral("vpn.example:443")).endpoint);
    EXPECT_FALSE(named.contains(QStringLiteral("daddr")));
    EXPECT_TRUE(named.contains(QStringLiteral("meta mark 0x5456")));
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
