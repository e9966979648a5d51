/*
 * Connects the tray, the window and the tunnel controller. State changes pass through follow(),
 * which reduces them to two flags and rebuilds the menu when one flips; clicks come back as the
 * item keys set in menuItems() and are dispatched by handleClick(). Connecting, disconnecting and
 * quitting run as coroutines, so a click handler returns before they finish.
 */
#include "app/tray_service.h"

#include "l10n/l10n.h"
#include "platform/window_manager.h"
#include "services/vpn_notifier.h"

namespace talvik {

TrayService::TrayService(SystemTray &tray, WindowManager &window, QObject *parent)
    : QObject(parent)
    , m_tray(tray)
    , m_window(window)
{
}

// Call it once: a second call would connect every signal again, and each click would then be
// handled twice.
void TrayService::init(VpnNotifier &vpn)
{
    m_vpn = &vpn;
    connect(&m_tray, &SystemTray::leftClicked, &m_window, &WindowManager::showAndFocus);
    connect(&m_tray, &SystemTray::itemClicked, this, &TrayService::handleClick);
    connect(&m_window, &WindowManager::closeRequested, &m_window, &WindowManager::hide);
    m_window.setPreventClose(true);

    connect(&vpn, &VpnNotifier::stateChanged, this,
            [this](const VpnState &, const VpnState &next) { follow(next); });
    // The controller may already have published (an adopted tunnel).
    m_isConnected = vpn.state().status() == VpnStatus::Connected;
    // stateChanged reports only later changes, so both flags are read from the current state
    // before the first menu is built.
    m_isConnecting = vpn.state().status() == VpnStatus::Connecting;
    rebuildMenu();
}

void TrayService::follow(const VpnState &state)
{
    // Going from connecting to connected flips both flags but rebuilds the menu once.
    const bool connected = state.status() == VpnStatus::Connected;
    const bool connecting = state.status() == VpnStatus::Connecting;
    // Other changes (node, message, counters, language) leave the menu as it is.
    if (connected == m_isConnected && connecting == m_isConnecting)
        return;
    m_isConnected = connected;
    m_isConnecting = connecting;
    rebuildMenu();
}

QList<TrayMenuItem> TrayService::menuItems(bool connected, bool connecting)
{
    const AppLocalizations &texts = l10n();
    const QString status = connected    ? texts.trayStatusConnected()
                           : connecting ? texts.trayStatusConnecting()
                                        : texts.trayStatusNotConnected();
    QList<TrayMenuItem> items {{QStringLiteral("status"), status, false}, TrayMenuItem::line()};
    if (connected)
        items.append({QStringLiteral("disconnect"), texts.trayDisconnect()});
    else if (!connecting)
        items.append({QStringLiteral("connect"), texts.trayConnect()});
    items.append(TrayMenuItem::line());
    items.append({QStringLiteral("show"), texts.trayShow()});
    items.append(TrayMenuItem::line());
    items.append({QStringLiteral("quit"), texts.trayQuit()});
    return items;
}

void TrayService::rebuildMenu()
{
    m_tray.setMenu(menuItems(m_isConnected, m_isConnecting));
}

// The keys must match those in menuItems(); one without a branch here, such as "status", does
// nothing.
void TrayService::handleClick(const QString &key)
{
    if (key == QLatin1String("connect"))
        handleConnect();
    else if (key == QLatin1String("disconnect"))
        QCoro::connect(disconnectIgnoringCleanupFailure(m_vpn), this, [] {});
    else if (key == QLatin1String("show"))
        m_window.showAndFocus();
    else if (key == QLatin1String("quit"))
        QCoro::connect(quit(), this, [] {});
}

void TrayService::handleConnect()
{
    // The node of the last node attempt is still in the state after a
    // failure: try it again. Without one the user chooses in the window.
    if (m_vpn && m_vpn->state().hasServer())
        QCoro::connect(m_vpn->connect(m_vpn->state().serverOrEmpty()), this, [] {});
    else
        m_window.showAndFocus();
}

QCoro::Task<> TrayService::quit()
{
    // A second "Quit" while the disconnect is still awaited ends here; the flag is never reset.
    if (m_quitting)
        co_return;
    m_quitting = true;
    // The service may be destroyed during the await. The guard is a local of the coroutine, so it
    // can still be checked afterwards, before any member is touched.
    QPointer<TrayService> self(this);
    if (m_vpn && m_vpn->state().status() == VpnStatus::Connected) {
        co_await disconnectIgnoringCleanupFailure(m_vpn);
        if (!self)
            co_return;
    }
    m_tray.destroy();
    // Undoes the setting made in init() before the window is destroyed.
    m_window.setPreventClose(false);
    m_window.destroy();
}

} // namespace talvik
