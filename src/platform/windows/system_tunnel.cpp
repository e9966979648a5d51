#include "platform/system_tunnel.h"

#include "platform/windows/netsh_firewall.h"
#include "platform/windows/powershell_adapter_stats.h"
#include "platform/windows/service_tunnel_plugin.h"

namespace talvik {

TunnelPlatform systemTunnelPlatform(ProcessRunner &runner)
{
    TunnelPlatform platform;
    platform.plugin = std::make_unique<ServiceTunnelPlugin>(
        runner, ServiceTunnelPlugin::defaultPaths(QProcessEnvironment::systemEnvironment()));
    platform.firewall = std::make_unique<NetshFirewall>(runner);
    platform.adapterStats = std::make_unique<PowerShellAdapterStats>(runner);
    return platform;
}

} // namespace talvik
