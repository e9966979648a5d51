/*
 * Assembles the Linux side of the tunnel: one helper plugin on a socket path, a firewall built
 * over that same plugin, and adapter statistics.
 */
#include "platform/system_tunnel.h"

#include "platform/linux/helper_firewall.h"
#include "platform/linux/helper_tunnel_plugin.h"
#include "platform/linux/sysfs_adapter_stats.h"

#include <QProcessEnvironment>

namespace talvik {

TunnelPlatform systemTunnelPlatform(ProcessRunner &)
{
    // TALVIK_HELPER_SOCKET points a development run at a helper started by hand.
    const QString socket = QProcessEnvironment::systemEnvironment().value(
        QStringLiteral("TALVIK_HELPER_SOCKET"), HelperTunnelPlugin::defaultSocketPath());
    auto helper = std::make_unique<HelperTunnelPlugin>(socket);
    TunnelPlatform platform;
    // Takes a reference, so it must be made before the move below empties `helper`; the plugin's
    // address stays the same.
    platform.firewall = std::make_unique<HelperFirewall>(*helper);
    platform.adapterStats = std::make_unique<SysfsAdapterStats>();
    platform.plugin = std::move(helper);
    return platform;
}

} // namespace talvik
