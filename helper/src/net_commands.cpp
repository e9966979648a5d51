/*
 * Translates a TunnelConfig into the text, program runs and routing changes that set up the
 * adapter, and lists the changes that remove them; nothing is executed here. The pieces have an
 * order: setconfCommand needs the existing adapter, adapterChanges fills the tunnel table, and
 * ruleChanges then directs traffic to it. routesFamily keeps the throw routes and the policy rules
 * to the same address families.
 */
#include "net_commands.h"

namespace talvik::helper {

bool routesFamily(const TunnelConfig &config, bool v6)
{
    for (const Cidr &network : config.allowedIps) {
        if (network.address.v6 == v6)
            return true;
    }
    return false;
}

QByteArray setconfText(const TunnelConfig &config, bool withObfuscation)
{
    QString text;
    text += QStringLiteral("[Interface]\n");
    text += QStringLiteral("PrivateKey = ") + config.privateKey + u'\n';
    // The mark exempts the encrypted packets from the rule of ruleChanges, which would otherwise
    // look them up in the tunnel table.
    text += QStringLiteral("FwMark = 0x") + QString::number(kFwMark, 16) + u'\n';
    if (withObfuscation) {
        for (const ObfuscationValue &value : config.obfuscation)
            text += value.key + QStringLiteral(" = ") + QString::number(value.value) + u'\n';
    }
    text += QStringLiteral("\n[Peer]\n");
    text += QStringLiteral("PublicKey = ") + config.peerPublicKey + u'\n';
    QStringList networks;
    for (const Cidr &network : config.allowedIps)
        networks.append(network.toString());
    text += QStringLiteral("AllowedIPs = ") + networks.join(QStringLiteral(", ")) + u'\n';
    text += QStringLiteral("Endpoint = ") + config.endpoint.toString() + u'\n';
    // Tests whether a value is present, not its size, so a keepalive of 0 is written out too.
    if (config.persistentKeepalive)
        text += QStringLiteral("PersistentKeepalive = ") + QString::number(*config.persistentKeepalive) + u'\n';
    return text.toUtf8();
}

Command setconfCommand(const TunnelConfig &config, const Tools &tools)
{
    // The configuration arrives through standard input, which keeps the private key off the
    // command line and the disk. The final true marks the input as secret, so it is not logged.
    return {tools.wg,
            {QStringLiteral("setconf"), kAdapterName, QStringLiteral("/dev/stdin")},
            setconfText(config, tools.obfuscating),
            true};
}

QList<NetChange> adapterChanges(const TunnelConfig &config, const QList<Cidr> &connected)
{
    QList<NetChange> changes;
    for (const Cidr &address : config.addresses)
        changes.append(NetChange::addAddress(address, kAdapterName));
    // The link comes up before the routes because the kernel refuses a route through an interface
    // that is down.
    changes.append(NetChange::setLinkUp(kAdapterName, config.mtu.value_or(1420)));
    for (const Cidr &network : config.allowedIps)
        changes.append(NetChange::addRoute(network, kAdapterName, kRouteTable));

    QList<Cidr> outside = connected;
    if (config.endpoint.address) {
        const IpAddress &endpoint = *config.endpoint.address;
        // The endpoint becomes a host network, /32 or /128. An endpoint without an address adds no
        // throw route.
        outside.append({endpoint, endpoint.maxPrefix()});
    }
    // Prevents the same throw route from being added twice, for example when the endpoint equals a
    // connected /32.
    QList<Cidr> thrown;
    for (const Cidr &network : outside) {
        // A family without allowed networks has no tunnel rule to escape.
        if (routesFamily(config, network.address.v6) && !thrown.contains(network)) {
            thrown.append(network);
            changes.append(NetChange::addThrowRoute(network, kRouteTable));
        }
    }
    return changes;
}

QList<Command> dnsCommands(const TunnelConfig &config, ResolverManager manager)
{
    if (config.dns.isEmpty())
        return {};
    switch (manager) {
    case ResolverManager::Resolved: {
        // All servers go into one run as separate arguments, since each "resolvectl dns" call
        // replaces the adapter's list.
        Command dns {QStringLiteral("resolvectl"), {QStringLiteral("dns"), kAdapterName}};
        for (const IpAddress &server : config.dns)
            dns.arguments.append(server.toString());
        return {dns,
                {QStringLiteral("resolvectl"), {QStringLiteral("domain"), kAdapterName, QStringLiteral("~.")}},
                {QStringLiteral("resolvectl"), {QStringLiteral("default-route"), kAdapterName, QStringLiteral("true")}}};
    }
    case ResolverManager::Resolvconf: {
        QByteArray input;
        for (const IpAddress &server : config.dns)
            input += "nameserver " + server.toString().toLatin1() + '\n';
        // The servers go in as resolv.conf lines on standard input. "-m 0" gives them the first
        // place and "-x" makes them exclusive.
        return {{QStringLiteral("resolvconf"),
                 {QStringLiteral("-a"), kAdapterName, QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("-x")},
                 input}};
    }
    case ResolverManager::None:
        break;
    }
    return {};
}

QList<NetChange> ruleChanges(const TunnelConfig &config)
{
    QList<NetChange> changes;
    for (const bool v6 : {false, true}) {
        if (routesFamily(config, v6))
            changes.append(NetChange::addRule({v6, kTunnelRulePriority, kRouteTable, kFwMark, true}));
    }
    return changes;
}

QList<NetChange> cleanupChanges(const QList<PolicyRule> &rules)
{
    QList<NetChange> changes;
    for (const bool v6 : {false, true}) {
        for (const PolicyRule &rule : rules) {
            // The tunnel table's number is enough to recognise a current rule. The legacy rule
            // points to the main table, which other programs' rules use too, so its priority must
            // match as well.
            const bool ours = rule.table == kRouteTable || (rule.priority == kLegacyRulePriority && rule.table == kMainTable);
            // Each deletion removes one rule; priority and table together
            // never match another program's rule.
            if (rule.v6 == v6 && ours)
                changes.append(NetChange::deleteRule(rule));
        }
        // Flushed even when no rule was listed, so routes also go if a run ended after filling the
        // table but before adding its rules.
        changes.append(NetChange::flushTable(v6, kRouteTable));
    }
    return changes;
}

} // namespace talvik::helper
