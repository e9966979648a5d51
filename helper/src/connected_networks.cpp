/*
 * Sorts the kernel's on-link routes into local networks, returned to the caller, and the rest,
 * handed over through the optional second list. Both address families are read, and each route is
 * judged by isLocalNetwork on its destination alone. A network reached over two links is listed
 * once.
 */
#include "connected_networks.h"

#include "net_commands.h"

namespace talvik::helper {

namespace {

const QList<Cidr> &localRanges()
{
    static const QList<Cidr> ranges = [] {
        QList<Cidr> parsed;
        for (const char *text : {"10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16", "169.254.0.0/16", "fe80::/10",
                                 "fc00::/7"})
            parsed.append(*Cidr::parse(QLatin1String(text)));
        return parsed;
    }();
    return ranges;
}

} // namespace

bool isLocalNetwork(const Cidr &network)
{
    const int minimum = network.address.v6 ? kMinConnectedPrefixV6 : kMinConnectedPrefixV4;
    if (network.prefix < minimum)
        return false;
    for (const Cidr &range : localRanges()) {
        if (range.prefix <= network.prefix && range.contains(network.address))
            return true;
    }
    return false;
}

QList<Cidr> connectedNetworksFromRoutes(const QList<KernelRoute> &routes, QList<Cidr> *tunnelled)
{
    QList<Cidr> networks;
    for (const KernelRoute &route : routes) {
        if (route.device == kAdapterName)
            continue;
        const Cidr &network = route.destination;
        QList<Cidr> *into = isLocalNetwork(network) ? &networks : tunnelled;
        if (into && !into->contains(network))
            into->append(network);
    }
    return networks;
}

QList<Cidr> connectedNetworks(RoutingControl &routing, QList<Cidr> *tunnelled)
{
    return connectedNetworksFromRoutes(routing.kernelRoutes(false) + routing.kernelRoutes(true), tunnelled);
}

} // namespace talvik::helper
