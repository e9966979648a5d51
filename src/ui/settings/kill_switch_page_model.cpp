#include "kill_switch_page_model.h"

#include "services/security_service.h"
#include "ui/settings/required_service.h"
#include "ui/state/qml_services.h"
#include "ui/state/tunnel_view.h"

#include <QPointer>

namespace talvik {

KillSwitchPageModel::KillSwitchPageModel(QObject *parent)
    : KillSwitchPageModel(requiredService(qmlServices().security, "the security service"),
                          requiredService(qmlServices().tunnel, "the tunnel"), parent)
{
}

KillSwitchPageModel::KillSwitchPageModel(SecurityService &security, TunnelView &tunnel, QObject *parent)
    : QObject(parent)
    , m_security(security)
    , m_tunnel(tunnel)
{
}

void KillSwitchPageModel::load()
{
    QCoro::connect(readFlag(), this, [] {});
}

void KillSwitchPageModel::setEnabled(bool on)
{
    ++m_generation;
    m_enabled = on;
    m_loaded = true;
    emit changed();
    QCoro::connect(storeFlag(on), this, [] {});
}

QCoro::Task<> KillSwitchPageModel::readFlag()
{
    QPointer<KillSwitchPageModel> self(this);
    const int generation = m_generation;
    SecurityService &security = m_security;
    // Unreadable flags count as off (the security service's rule).
    const bool on = co_await security.killSwitchEnabled();
    if (!self || generation != self->m_generation)
        co_return;
    self->m_enabled = on;
    self->m_loaded = true;
    emit self->changed();
}

QCoro::Task<> KillSwitchPageModel::storeFlag(bool on)
{
    // The services outlive the page; the rules are re-applied even when the
    // page has been left meanwhile.
    SecurityService &security = m_security;
    TunnelView &tunnel = m_tunnel;
    co_await security.setKillSwitch(on);
    try {
        co_await tunnel.reapplySecurity();
    } catch (const std::exception &) {
        // The flag is stored; the next connection applies it.
    }
}

} // namespace talvik
