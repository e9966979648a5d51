#pragma once

#include "services/vpn_state.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace talvik {

class MainViewState;
class TunnelView;

// The connection dashboard's view of the tunnel state and the shared values:
// the status bar's texts and button, whether the circle takes taps, the
// server or region card, the session's traffic and the footer's version. It
// keeps no state of its own and redraws on every change of what it watches;
// the buttons call the tunnel and return at once.
class DashboardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ statusForQml NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(Button button READ button NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(bool circleTakesTaps READ circleTakesTaps NOTIFY changed)
    Q_PROPERTY(Card card READ card NOTIFY changed)
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY changed)
    Q_PROPERTY(QString cardCountryCode READ cardCountryCode NOTIFY changed)
    // "External IP: …" while connected with a known address, else empty.
    Q_PROPERTY(QString externalIpText READ externalIpText NOTIFY changed)
    // The server the quality indicator measures (for a region, the record
    // built from it) in the indicator's form, and its initial latency
    // (milliseconds or undefined).
    Q_PROPERTY(QVariantMap qualityServer READ qualityServerMap NOTIFY changed)
    Q_PROPERTY(QVariant initialLatency READ initialLatency NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(QString downloaded READ downloaded NOTIFY changed)
    Q_PROPERTY(QString uploaded READ uploaded NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    enum Status {
        Disconnected = int(VpnStatus::Disconnected),
        Connecting = int(VpnStatus::Connecting),
        Connected = int(VpnStatus::Connected),
        Failed = int(VpnStatus::Error),
    };
    Q_ENUM(Status)
    enum Button { NoButton, ConnectButton, DisconnectButton };
    Q_ENUM(Button)
    // The card under the circle: none, a server's or a region's.
    enum Card { NoCard, ServerCard, RegionCard };
    Q_ENUM(Card)

    // For QML: the user interface's tunnel and shared values.
    explicit DashboardModel(QObject *parent = nullptr);
    DashboardModel(TunnelView &tunnel, MainViewState &mainView, QObject *parent = nullptr);

    VpnStatus status() const { return state().status(); }
    QString title() const;
    QString subtitle() const;
    Button button() const;
    QString buttonText() const;
    bool circleTakesTaps() const;
    Card card() const;
    QString cardTitle() const;
    QString cardCountryCode() const;
    QString externalIpText() const;
    Server qualityServer() const;
    QVariantMap qualityServerMap() const;
    QVariant initialLatency() const;
    bool connected() const { return status() == VpnStatus::Connected; }
    QString downloaded() const;
    QString uploaded() const;
    QString versionText() const;

    // The status bar's button: "Connect" or "Disconnect" as it shows.
    Q_INVOKABLE void pressButton();
    // A tap on the connection circle.
    Q_INVOKABLE void tapCircle();

signals:
    void changed();

private:
    Status statusForQml() const { return Status(int(status())); }
    VpnState state() const;
    // The server the card shows when the state names no region.
    std::optional<Server> cardServer() const;
    std::optional<Server> firstSortedServer() const;

    QPointer<TunnelView> m_tunnel;
    MainViewState &m_mainView;
};

} // namespace talvik
