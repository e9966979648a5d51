#include "connected_networks.h"

#include "net_commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace talvik::helper {

QList<Cidr> connectedNetworksFromListing(const QByteArray &json)
{
    QList<Cidr> networks;
    for (const QJsonValue &entry : QJsonDocument::fromJson(json).array()) {
        const QJsonObject route = entry.toObject();
        if (route.value(QStringLiteral("dev")).toString() == kAdapterName)
            continue;
        // A host route is listed without its prefix; Cidr reads it as one.
        const auto network = Cidr::parse(route.value(QStringLiteral("dst")).toString());
        if (!network)
            continue;
        const int minimum = network->address.v6 ? kMinConnectedPrefixV6 : kMinConnectedPrefixV4;
        if (network->prefix >= minimum && !networks.contains(*network))
            networks.append(*network);
    }
    return networks;
}

QList<Cidr> connectedNetworks(ProcessRunner &runner)
{
    QList<Cidr> networks;
    for (const QString &family : {QStringLiteral("-4"), QStringLiteral("-6")}) {
        const ProcessResult result
            = runner.run({QStringLiteral("ip"),
                          {QStringLiteral("-j"), family, QStringLiteral("route"), QStringLiteral("show"),
                           QStringLiteral("table"), QStringLiteral("main"), QStringLiteral("proto"),
                           QStringLiteral("kernel")}});
        if (result.ok())
            networks += connectedNetworksFromListing(result.output);
    }
    return networks;
}

} // namespace talvik::helper
