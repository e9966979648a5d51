#include "net_commands.h"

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

QList<Command> upCommands(const TunnelConfig &config, const Tools &tools)
{
    QList<Command> commands;
    commands.append({tools.wg,
                     {QStringLiteral("setconf"), kAdapterName, QStringLiteral("/dev/stdin")},
                     setconfText(config, tools.obfuscating),
                     true});
    for (const Cidr &address : config.addresses) {
        commands.append({tools.ip,
                         {familyFlag(address.address.v6), QStringLiteral("address"), QStringLiteral("add"),
                          address.toString(), QStringLiteral("dev"), kAdapterName}});
    }
    commands.append({tools.ip,
                     {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("dev"), kAdapterName,
                      QStringLiteral("mtu"), QString::number(config.mtu.value_or(1420)), QStringLiteral("up")}});
    const QString table = QString::number(kRouteTable);
    for (const Cidr &network : config.allowedIps) {
        commands.append({tools.ip,
                         {familyFlag(network.address.v6), QStringLiteral("route"), QStringLiteral("add"),
                          network.toString(), QStringLiteral("dev"), kAdapterName, QStringLiteral("table"), table}});
    }
    for (const bool v6 : {false, true}) {
        if (!routesFamily(config, v6))
            continue;
        commands.append({tools.ip,
                         {familyFlag(v6), QStringLiteral("rule"), QStringLiteral("add"), QStringLiteral("not"),
                          QStringLiteral("fwmark"), QStringLiteral("0x") + QString::number(kFwMark, 16),
                          QStringLiteral("table"), table, QStringLiteral("priority"),
                          QString::number(kTunnelRulePriority)}});
        commands.append({tools.ip,
                         {familyFlag(v6), QStringLiteral("rule"), QStringLiteral("add"), QStringLiteral("table"),
                          QStringLiteral("main"), QStringLiteral("suppress_prefixlength"), QStringLiteral("0"),
                          QStringLiteral("priority"), QString::number(kSuppressRulePriority)}});
    }
    return commands;
}

QList<Command> downCommands(const Tools &tools)
{
    QList<Command> commands;
    for (const bool v6 : {false, true}) {
        for (const int priority : {kSuppressRulePriority, kTunnelRulePriority}) {
            commands.append({tools.ip,
                             {familyFlag(v6), QStringLiteral("rule"), QStringLiteral("del"), QStringLiteral("priority"),
                              QString::number(priority)}});
        }
        commands.append({tools.ip,
                         {familyFlag(v6), QStringLiteral("route"), QStringLiteral("flush"), QStringLiteral("table"),
                          QString::number(kRouteTable)}});
    }
    commands.append({tools.ip, {QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("dev"), kAdapterName}});
    return commands;
}

} // namespace talvik::helper
