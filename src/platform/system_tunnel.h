#pragma once

#include "platform/adapter_stats.h"
#include "platform/firewall.h"
#include "platform/tunnel_plugin.h"

#include <memory>

namespace talvik {

class ProcessRunner;

// The operating system's tunnel pieces: the plug-in that runs the tunnel,
// the firewall of the protections and the adapter's traffic counters.
struct TunnelPlatform {
    std::unique_ptr<TunnelPlugin> plugin;
    std::unique_ptr<Firewall> firewall;
    std::unique_ptr<AdapterStats> adapterStats;
};

// Linux: the privileged helper over its socket, its nftables rules and the
// kernel's counters. Windows: the firewall and counters through netsh and
// PowerShell (see the platform's file for the tunnel service).
TunnelPlatform systemTunnelPlatform(ProcessRunner &runner);

} // namespace talvik
