#include "net_commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace talvik::helper {

namespace {

QString familyFlag(bool v6)
{
    return v6 ? QStringLiteral("-6") : QStringLiteral("-4");
}

} // namespace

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
    if (config.persistentKeepalive)
        text += QStringLiteral("PersistentKeepalive = ") + QString::number(*config.persistentKeepalive) + u'\n';
    return text.toUtf8();
}

QByteArray upBatch(const TunnelConfig &config, const QList<Cidr> &connected)
{
    // "ip -batch" takes no family option per line; addresses and routes
    // carry their family in the prefix itself.
    QStringList lines;
    for (const Cidr &address : config.addresses)
        lines.append(QStringLiteral("address add %1 dev %2").arg(address.toString(), kAdapterName));
    lines.append(QStringLiteral("link set dev %1 mtu %2 up").arg(kAdapterName).arg(config.mtu.value_or(1420)));
    const QString table = QString::number(kRouteTable);
    for (const Cidr &network : config.allowedIps)
        lines.append(QStringLiteral("route add %1 dev %2 table %3").arg(network.toString(), kAdapterName, table));

    QList<Cidr> outside = connected;
    if (config.endpoint.address) {
        const IpAddress &endpoint = *config.endpoint.address;
        outside.append({endpoint, endpoint.maxPrefix()});
    }
    QList<Cidr> thrown;
    for (const Cidr &network : outside) {
        // A family without allowed networks has no tunnel rule to escape.
        if (routesFamily(config, network.address.v6) && !thrown.contains(network)) {
            thrown.append(network);
            lines.append(QStringLiteral("route add throw %1 table %2").arg(network.toString(), table));
        }
    }
    return (lines.join(u'\n') + u'\n').toUtf8();
}

QList<Command> upCommands(const TunnelConfig &config, const Tools &tools, const QList<Cidr> &connected)
{
    QList<Command> commands;
    commands.append({tools.wg,
                     {QStringLiteral("setconf"), kAdapterName, QStringLiteral("/dev/stdin")},
                     setconfText(config, tools.obfuscating),
                     true});
    commands.append({tools.ip, {QStringLiteral("-batch"), QStringLiteral("-")}, upBatch(config, connected)});
    for (const bool v6 : {false, true}) {
        if (!routesFamily(config, v6))
            continue;
        commands.append({tools.ip,
                         {familyFlag(v6), QStringLiteral("rule"), QStringLiteral("add"), QStringLiteral("not"),
                          QStringLiteral("fwmark"), QStringLiteral("0x") + QString::number(kFwMark, 16),
                          QStringLiteral("table"), QString::number(kRouteTable), QStringLiteral("priority"),
                          QString::number(kTunnelRulePriority)}});
    }
    return commands;
}

QByteArray cleanupBatch(const QByteArray &ruleListing)
{
    const QString table = QString::number(kRouteTable);
    QStringList lines;
    for (const QJsonValue &entry : QJsonDocument::fromJson(ruleListing).array()) {
        const QJsonObject rule = entry.toObject();
        const int priority = rule.value(QStringLiteral("priority")).toInt(-1);
        const QString ruleTable = rule.value(QStringLiteral("table")).toString();
        const bool ours = ruleTable == table
                          || (priority == kLegacyRulePriority && ruleTable == QLatin1String("main"));
        // Each line removes one rule; priority and table together never
        // match another program's rule.
        if (ours)
            lines.append(QStringLiteral("rule del priority %1 table %2").arg(priority).arg(ruleTable));
    }
    lines.append(QStringLiteral("route flush table %1").arg(table));
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace talvik::helper
