/*
 * Builds each new state record from an earlier one plus a patch, and names the statuses. The
 * source record is left untouched, so holders of it see no change.
 */
#include "services/vpn_state.h"

namespace talvik {

QString vpnStatusName(VpnStatus status)
{
    switch (status) {
    case VpnStatus::Connecting:
        return QStringLiteral("connecting");
    case VpnStatus::Connected:
        return QStringLiteral("connected");
    case VpnStatus::Error:
        return QStringLiteral("error");
    case VpnStatus::Disconnected:
        // Leaves the switch to share the final return with any value outside the enumerators.
        break;
    }
    return QStringLiteral("disconnected");
}

VpnState VpnState::copyWith(const Patch &patch) const
{
    VpnState next = *this;
    if (patch.status)
        next.m_status = *patch.status;
    if (patch.server)
        next.m_server = patch.server;
    if (patch.region)
        next.m_region = patch.region;
    // The clear flags come after the assignments above, so a patch with both a server and
    // clearServer ends with none. Switching from a server to a region needs clearServer, as
    // setting one leaves the other.
    if (patch.clearServer)
        next.m_server.reset();
    if (patch.clearRegion)
        next.m_region.reset();
    if (patch.currentNodeId)
        next.m_currentNodeId = *patch.currentNodeId;
    if (patch.currentNodeName)
        next.m_currentNodeName = *patch.currentNodeName;
    // The message is never carried over: a copy without one has none.
    next.m_errorMessage = patch.errorMessage;
    if (patch.connectedDuration)
        next.m_connectedDuration = *patch.connectedDuration;
    if (patch.bytesIn)
        next.m_bytesIn = *patch.bytesIn;
    if (patch.bytesOut)
        next.m_bytesOut = *patch.bytesOut;
    if (patch.currentIp)
        next.m_currentIp = *patch.currentIp;
    return next;
}

} // namespace talvik
