#pragma once

#include "ui/state/tunnel_view.h"

#include <QList>

namespace talvik::screens {

// A tunnel that shows whatever state it is given and records what the user
// asked of it, for the screenshot tool and the screens' tests.
class FakeTunnelView final : public TunnelView {
    Q_OBJECT
public:
    using TunnelView::TunnelView;

    VpnState state() const override { return m_state; }
    void setState(const VpnState &state)
    {
        m_state = state;
        emit stateChanged();
    }

    void connectRegion(const Region &region) override { regionConnects.append(region); }
    void connectServer(const Server &server) override { serverConnects.append(server); }
    void disconnect() override { ++disconnects; }
    QCoro::Task<> reapplySecurity() override
    {
        ++securityReapplies;
        co_return;
    }

    QList<Region> regionConnects;
    QList<Server> serverConnects;
    int disconnects = 0;
    int securityReapplies = 0;

private:
    VpnState m_state;
};

} // namespace talvik::screens
