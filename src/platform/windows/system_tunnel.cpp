#include "platform/system_tunnel.h"

#include <stdexcept>

namespace talvik {

TunnelPlatform systemTunnelPlatform(ProcessRunner &)
{
    // The firewall (NetshFirewall) and the adapter counters
    // (PowerShellAdapterStats) are ready; the binding to the Windows tunnel
    // service is not written yet, and a client that cannot connect must not
    // pretend it can.
    throw std::runtime_error("this build has no binding to the Windows tunnel service");
}

} // namespace talvik
