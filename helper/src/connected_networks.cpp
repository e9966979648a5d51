#include "connected_networks.h"

#include "net_commands.h"

namespace talvik::helper {

QList<Cidr> connectedNetworksFromRoutes(const QList<KernelRoute> &routes)
{
    QList<Cidr> networks;
    for (const KernelRoute &route : routes) {
        if (route.device == kAdapterName)
            continue;
        const Cidr &network = route.destination;
        const int minimum = network.address.v6 ? kMinConnectedPrefixV6 : kMinConnectedPrefixV4;
        if (network.prefix >= minimum && !networks.contains(network))
            networks.append(network);
    }
    return networks;
}

QList<Cidr> connectedNetworks(RoutingControl &routing)
{
    return connectedNetworksFromRoutes(routing.kernelRoutes(false) + routing.kernelRoutes(true));
}

} // namespace talvik::helper
