#pragma once

#include "ip_address.h"
#include "routing.h"

#include <QList>

namespace talvik::helper {

// The networks this machine is directly attached to: the kernel's own routes
// for the addresses of its links, in the main table. They stay outside the
// tunnel (the local network remains reachable) and bound the DHCP exception
// of the kill switch.
//
// Links wider than /8 (IPv4) or /32 (IPv6) are ignored: a hostile network
// could hand out such a mask to pull half the address space out of the tunnel.
inline constexpr int kMinConnectedPrefixV4 = 8;
inline constexpr int kMinConnectedPrefixV6 = 32;

// The networks of the kernel's routes; routes on the tunnel adapter are
// left out.
QList<Cidr> connectedNetworksFromRoutes(const QList<KernelRoute> &routes);

// Asks the kernel for both address families. An unreadable answer gives no
// network, which only narrows what stays outside the tunnel.
QList<Cidr> connectedNetworks(RoutingControl &routing);

} // namespace talvik::helper
