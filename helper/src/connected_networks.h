#pragma once

#include "ip_address.h"
#include "routing.h"

#include <QList>

namespace talvik::helper {

// The networks this machine is directly attached to: the kernel's own routes
// for the addresses of its links, in the main table. They stay outside a
// full tunnel (the local network remains reachable) and bound the DHCP
// exception of the kill switch.
//
// Only local networks qualify: private IPv4 (10/8, 172.16/12, 192.168/16) and
// link-local (169.254/16) no wider than /16, link-local (fe80::/10) and
// unique-local (fc00::/7) IPv6 no wider than /64. Any other on-link network,
// public or wide, goes through the tunnel: a hostile network could hand out
// such an address or mask to pull public destinations out of the tunnel.
// 100.64/10 (carrier-grade NAT) is shared with the provider, not local.
inline constexpr int kMinConnectedPrefixV4 = 16;
inline constexpr int kMinConnectedPrefixV6 = 64;

// Whether an on-link network may stay outside a full tunnel.
bool isLocalNetwork(const Cidr &network);

// The local networks of the kernel's routes; routes on the tunnel adapter
// are left out. The links' other networks go to `tunnelled` when given.
QList<Cidr> connectedNetworksFromRoutes(const QList<KernelRoute> &routes, QList<Cidr> *tunnelled = nullptr);

// Asks the kernel for both address families. An unreadable answer gives no
// network, which only narrows what stays outside the tunnel.
QList<Cidr> connectedNetworks(RoutingControl &routing, QList<Cidr> *tunnelled = nullptr);

} // namespace talvik::helper
