#pragma once

#include "services/vpn_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

namespace talvik {

class VpnNotifier;

// What the screens see of the tunnel controller: its published state and the
// user's actions, which start the operation and return at once (the screens
// redraw from the state it publishes). An interface, so that the screenshot
// tool and the screens' tests can show any state without a tunnel.
class TunnelView : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvik::VpnState state READ state NOTIFY stateChanged)

public:
    using QObject::QObject;

    virtual VpnState state() const = 0;

    Q_INVOKABLE virtual void connectRegion(const talvik::Region &region) = 0;
    Q_INVOKABLE virtual void connectServer(const talvik::Server &server) = 0;
    Q_INVOKABLE virtual void disconnect() = 0;
    // Applies the stored protection flags to a connected tunnel.
    virtual QCoro::Task<> reapplySecurity() = 0;

signals:
    void stateChanged();
};

// The tunnel view of the application's tunnel controller.
class VpnNotifierTunnelView final : public TunnelView {
    Q_OBJECT
public:
    explicit VpnNotifierTunnelView(VpnNotifier &vpn, QObject *parent = nullptr);

    VpnState state() const override;
    void connectRegion(const Region &region) override;
    void connectServer(const Server &server) override;
    void disconnect() override;
    QCoro::Task<> reapplySecurity() override;

private:
    VpnNotifier &m_vpn;
};

} // namespace talvik
