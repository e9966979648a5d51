#pragma once

#include "platform/system_tray.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

namespace talvik {

class VpnNotifier;
class VpnState;
class WindowManager;

// The client's life in the notification area. The tray menu shows the
// connection status and offers connect, disconnect, open window and quit;
// closing the window only hides it; quitting is the only way to end the
// process, and it disconnects a connected tunnel first.
class TrayService : public QObject {
    Q_OBJECT

public:
    TrayService(SystemTray &tray, WindowManager &window, QObject *parent = nullptr);

    // Follows the tunnel controller (subscribing to it is what brings it to
    // life at start-up), makes the window's close button hide the window and
    // builds the first menu.
    void init(VpnNotifier &vpn);

    // Gives the tray the menu for the current status, with the labels of the
    // current language.
    void rebuildMenu();

    // The menu for a status: the status line, then "disconnect" while
    // connected or "connect" while neither connected nor connecting, then
    // "show" and "quit", with separators between the groups.
    static QList<TrayMenuItem> menuItems(bool connected, bool connecting);

    // The tray's "Quit": disconnects a connected tunnel (a failure is
    // ignored), removes the icon and destroys the window. A tunnel still
    // connecting is left alone; the next start adopts or cleans it up.
    QCoro::Task<> quit();

private:
    void follow(const VpnState &state);
    void handleClick(const QString &key);
    void handleConnect();

    SystemTray &m_tray;
    WindowManager &m_window;
    QPointer<VpnNotifier> m_vpn;
    bool m_isConnected = false;
    bool m_isConnecting = false;
    bool m_quitting = false;
};

} // namespace talvik
