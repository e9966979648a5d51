/*
 * Assembles the Windows tunnel platform from its plug-in, firewall and traffic counters, with tool
 * paths taken from the known system folders. The plug-in and the counters keep references to the
 * runner, so it must outlive them.
 */
#include "platform/system_tunnel.h"

#include "platform/windows/netsh_firewall.h"
#include "platform/windows/powershell_adapter_stats.h"
#include "platform/windows/service_tunnel_plugin.h"
#include "platform/windows/win32_folder_security.h"
#include "platform/windows/windows_folders.h"

namespace talvik {

TunnelPlatform systemTunnelPlatform(ProcessRunner &runner)
{
    // Stateless; shared by the plug-in and the firewall for the process's life.
    static Win32FolderSecurity security;
    const WindowsFolders folders = knownWindowsFolders();
    TunnelPlatform platform;
    // Paths is filled by position with three strings: tool, serviceControl, dataFolder. A swapped
    // pair would still compile.
    platform.plugin = std::make_unique<ServiceTunnelPlugin>(
        runner, security, ServiceTunnelPlugin::Paths {folders.tunnelTool(), folders.sc(), folders.dataFolder()});
    platform.firewall
        = std::make_unique<NetshFirewall>(runner, folders.netsh(), folders.powershell(), folders.tunnelTool(),
                                          FirewallPolicyStore(security, folders.dataFolder()));
    platform.adapterStats = std::make_unique<PowerShellAdapterStats>(runner, folders.powershell());
    return platform;
}

} // namespace talvik
