#include "ui/state/tunnel_view.h"

#include "services/vpn_notifier.h"

namespace talvik {

VpnNotifierTunnelView::VpnNotifierTunnelView(VpnNotifier &vpn, QObject *parent)
    : TunnelView(parent)
    , m_vpn(vpn)
{
    QObject::connect(&vpn, &VpnNotifier::stateChanged, this, &TunnelView::stateChanged);
}

VpnState VpnNotifierTunnelView::state() const
{
    return m_vpn.state();
}

// Connecting never lets a failure out; it reports through the state. Tying
// each operation to the controller ends it with the controller.
void VpnNotifierTunnelView::connectRegion(const Region &region)
{
    QCoro::connect(m_vpn.connectRegion(region), &m_vpn, [] {});
}

void VpnNotifierTunnelView::connectServer(const Server &server)
{
    QCoro::connect(m_vpn.connect(server), &m_vpn, [] {});
}

void VpnNotifierTunnelView::disconnect()
{
    QCoro::connect(disconnectIgnoringCleanupFailure(&m_vpn), &m_vpn, [] {});
}

QCoro::Task<> VpnNotifierTunnelView::reapplySecurity()
{
    co_await m_vpn.reapplySecurity();
}

} // namespace talvik
