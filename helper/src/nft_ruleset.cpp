#include "nft_ruleset.h"

#include "net_commands.h"

#include <QRegularExpression>

namespace talvik::helper {

namespace {

const QString kKillSwitch = QStringLiteral("Talvik-KillSwitch");
const QString kAllowVpn = QStringLiteral("Talvik-AllowVPN");
const QString kAllowLoopback = QStringLiteral("Talvik-AllowLoopback");
const QString kAllowDhcp = QStringLiteral("Talvik-AllowDHCP");
const QString kBlockDnsUdp = QStringLiteral("Talvik-BlockDNS-UDP");
const QString kBlockDnsTcp = QStringLiteral("Talvik-BlockDNS-TCP");
const QString kBlockDnsAllow = QStringLiteral("Talvik-BlockDNS-Allow");
// The helper's own DNS guard of a running tunnel; not one of the client's
// rules, so never read back as one.
const QString kTunnelDns = QStringLiteral("Talvik-TunnelDNS");

// One rule line: its match (may be empty), a counter for diagnosis, the
// verdict and the rule name as comment, by which the rule is found again.
QString rule(const QString &match, const QString &verdict, const QString &name)
{
    const QString prefix = match.isEmpty() ? QString() : match + u' ';
    return QStringLiteral("        %1counter %2 comment \"%3\"\n").arg(prefix, verdict, name);
}

// "ip daddr { A, B }" for the addresses of one family, empty when it has none.
QString destinations(const QList<IpAddress> &addresses, bool v6)
{
    QStringList texts;
    for (const IpAddress &address : addresses) {
        if (address.v6 == v6 && !texts.contains(address.toString()))
            texts.append(address.toString());
    }
    if (texts.isEmpty())
        return {};
    return QStringLiteral("%1 daddr { %2 }").arg(v6 ? QStringLiteral("ip6") : QStringLiteral("ip"), texts.join(QStringLiteral(", ")));
}

QString destination(const Cidr &network)
{
    return QStringLiteral("%1 daddr %2").arg(network.address.v6 ? QStringLiteral("ip6") : QStringLiteral("ip"), network.toString());
}

} // namespace

const QStringList &firewallRuleNames()
{
    static const QStringList names {kKillSwitch,  kAllowVpn,    kAllowLoopback, kAllowDhcp,
                                    kBlockDnsUdp, kBlockDnsTcp, kBlockDnsAllow};
    return names;
}

bool isFirewallRuleName(const QString &name)
{
    return firewallRuleNames().contains(name);
}

QString nftScript(const QSet<QString> &active, const RulesetContext &context)
{
    const QString table = kNftFamily + u' ' + kNftTable;
    // Creating the table first makes the deletion valid when it is absent;
    // both run in one transaction, so there is no moment without rules.
    QString script = QStringLiteral("table %1\ndelete table %1\n").arg(table);
    if (active.isEmpty() && !context.tunnelDns)
        return script;

    const bool dns = active.contains(kBlockDnsUdp) || active.contains(kBlockDnsTcp) || active.contains(kBlockDnsAllow);
    const bool killSwitch = active.contains(kKillSwitch);
    const QString adapter = QStringLiteral("\"%1\"").arg(kAdapterName);
    script += QStringLiteral("table %1 {\n").arg(table);

    // DNS leak protection in its own chain: the allowed resolvers "return"
    // rather than accept, so DNS to them still meets the kill switch below.
    if (dns) {
        script += QStringLiteral("    chain dns {\n");
        if (active.contains(kBlockDnsAllow))
            script += rule(QStringLiteral("ip daddr { 1.1.1.1, 8.8.8.8, 1.0.0.1, 8.8.4.4 }"), QStringLiteral("return"), kBlockDnsAllow);
        if (active.contains(kBlockDnsUdp))
            script += rule(QStringLiteral("udp dport 53"), QStringLiteral("drop"), kBlockDnsUdp);
        if (active.contains(kBlockDnsTcp))
            script += rule(QStringLiteral("tcp dport 53"), QStringLiteral("drop"), kBlockDnsTcp);
        script += QStringLiteral("    }\n");
    }

    // While a tunnel that sets DNS runs, no query leaves outside it, except
    // to its servers and the tunnel's own packets (an endpoint may listen on
    // port 53): a resolver manager may be missing, refuse, or send names
    // under another link's search domain to that link's servers.
    if (context.tunnelDns) {
        script += QStringLiteral("    chain tunnel_dns {\n");
        script += QStringLiteral("        meta mark 0x%1 return\n").arg(kFwMark, 0, 16);
        for (const bool v6 : {false, true}) {
            const QString servers = destinations(*context.tunnelDns, v6);
            if (!servers.isEmpty())
                script += QStringLiteral("        %1 return\n").arg(servers);
        }
        script += rule(QStringLiteral("udp dport 53"), QStringLiteral("drop"), kTunnelDns);
        script += rule(QStringLiteral("tcp dport 53"), QStringLiteral("drop"), kTunnelDns);
        script += QStringLiteral("    }\n");
    }

    // One output chain: its allow rules come before its final drop, so the
    // first matching verdict decides.
    script += QStringLiteral("    chain output {\n");
    script += QStringLiteral("        type filter hook output priority filter; policy accept;\n");
    if (killSwitch && context.ownerUid) {
        // The owner's way to the backend while the tunnel is down, to ask for
        // another node: its API addresses on TCP 443 and its resolvers on port
        // 53, nothing else. Before the DNS checks, which would drop queries
        // to a resolver other than the four.
        const QString owner = QStringLiteral("meta skuid %1 ").arg(*context.ownerUid);
        for (const bool v6 : {false, true}) {
            const QString backend = destinations(context.backendAddresses, v6);
            if (!backend.isEmpty())
                script += rule(owner + backend + QStringLiteral(" tcp dport 443"), QStringLiteral("accept"), kKillSwitch);
            const QString resolvers = destinations(context.backendResolvers, v6);
            if (!resolvers.isEmpty())
                script += rule(owner + resolvers + QStringLiteral(" meta l4proto { tcp, udp } th dport 53"),
                               QStringLiteral("accept"), kKillSwitch);
        }
    }
    if (context.tunnelDns)
        script += QStringLiteral("        oifname != { \"lo\", %1 } jump tunnel_dns\n").arg(adapter);
    if (dns) {
        // Queries to a local resolver stay on the machine and are not leaks.
        script += QStringLiteral("        oifname != \"lo\" jump dns\n");
    }
    if (active.contains(kAllowLoopback)) {
        script += rule(QStringLiteral("oifname \"lo\""), QStringLiteral("accept"), kAllowLoopback);
        script += rule(QStringLiteral("ip daddr 127.0.0.0/8"), QStringLiteral("accept"), kAllowLoopback);
    }
    if (active.contains(kAllowVpn))
        script += rule(QStringLiteral("oifname ") + adapter, QStringLiteral("accept"), kAllowVpn);
    if (active.contains(kAllowDhcp)) {
        // Broadcast to find a server, unicast to renew with one on a
        // directly connected network; never to any other address. A rule
        // each, as the networks of two links may overlap.
        QStringList servers {QStringLiteral("255.255.255.255")};
        for (const Cidr &network : context.connected) {
            if (!network.address.v6)
                servers.append(network.toString());
        }
        for (const QString &server : servers)
            script += rule(QStringLiteral("udp sport 68 udp dport 67 ip daddr ") + server, QStringLiteral("accept"), kAllowDhcp);
    }
    if (killSwitch) {
        // The tunnel's own encrypted packets: marked by the tunnel daemon, or
        // sent by its user to the endpoint. Without this the kill switch
        // would cut the tunnel.
        script += rule(QStringLiteral("meta mark 0x%1").arg(kFwMark, 0, 16), QStringLiteral("accept"), kKillSwitch);
        if (context.transport && context.transport->address) {
            const IpAddress &endpoint = *context.transport->address;
            const QString match = QStringLiteral("meta skuid %1 %2 daddr %3 udp dport %4")
                                      .arg(context.daemonUid)
                                      .arg(endpoint.v6 ? QStringLiteral("ip6") : QStringLiteral("ip"), endpoint.toString())
                                      .arg(context.transport->port);
            script += rule(match, QStringLiteral("accept"), kKillSwitch);
        }
        // Split tunnelling: the exclusions that routing sends outside the
        // tunnel anyway. A rule each, as they may overlap.
        for (const Cidr &network : context.excluded)
            script += rule(destination(network), QStringLiteral("accept"), kKillSwitch);
        // IPv6 neighbour and router discovery: without it a neighbour entry
        // (of an IPv6 endpoint or gateway) that goes stale is never renewed.
        // Hop limit 255 means the packet cannot have come from off the link.
        script += rule(QStringLiteral("icmpv6 type { nd-router-solicit, nd-router-advert, nd-neighbor-solicit, "
                                      "nd-neighbor-advert } ip6 hoplimit 255"),
                       QStringLiteral("accept"), kKillSwitch);
        script += rule(QString(), QStringLiteral("drop"), kKillSwitch);
    }
    script += QStringLiteral("    }\n");

    // Forwarded traffic (guests of containers and virtual machines routed
    // through this machine) meets the same DNS checks, and under the kill
    // switch leaves only through the tunnel.
    if (dns || killSwitch) {
        script += QStringLiteral("    chain forward {\n");
        script += QStringLiteral("        type filter hook forward priority filter; policy accept;\n");
        if (dns)
            script += QStringLiteral("        jump dns\n");
        if (active.contains(kAllowVpn)) {
            script += rule(QStringLiteral("oifname ") + adapter, QStringLiteral("accept"), kAllowVpn);
            // What arrives through the tunnel for a guest is not a leak.
            script += rule(QStringLiteral("iifname ") + adapter, QStringLiteral("accept"), kAllowVpn);
        }
        if (killSwitch)
            script += rule(QString(), QStringLiteral("drop"), kKillSwitch);
        script += QStringLiteral("    }\n");
    }
    script += QStringLiteral("}\n");
    return script;
}

QSet<QString> activeRulesFromListing(const QString &listing)
{
    static const QRegularExpression comment(QStringLiteral("comment \"([^\"]*)\""));
    QSet<QString> names;
    for (auto it = comment.globalMatch(listing); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (isFirewallRuleName(name))
            names.insert(name);
    }
    return names;
}

} // namespace talvik::helper
