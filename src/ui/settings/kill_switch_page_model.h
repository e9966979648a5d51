#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace talvik {

class SecurityService;
class TunnelView;

// The Kill Switch page's one switch. It is the same kill switch as the
// features panel's: the protection flag that the firewall obeys, stored
// through the security service and then applied by the tunnel controller,
// so the two switches of that name always agree.
class KillSwitchPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // False until the flag has been read (the switch's place stays blank).
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)

public:
    explicit KillSwitchPageModel(QObject *parent = nullptr);
    KillSwitchPageModel(SecurityService &security, TunnelView &tunnel, QObject *parent = nullptr);

    bool loaded() const { return m_loaded; }
    bool enabled() const { return m_enabled; }

    // Reads the flag; the page calls it when it is shown.
    Q_INVOKABLE void load();
    // Shows the new position at once, stores the flag and re-applies the
    // firewall rules to a running tunnel.
    Q_INVOKABLE void setEnabled(bool on);

signals:
    void changed();

private:
    QCoro::Task<> readFlag();
    QCoro::Task<> storeFlag(bool on);

    SecurityService &m_security;
    TunnelView &m_tunnel;
    bool m_loaded = false;
    bool m_enabled = false;
    // A switch made before the first read arrives wins over that read.
    int m_generation = 0;
};

} // namespace talvik
