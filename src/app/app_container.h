#pragma once

#include "app/platform_services.h"

#include <QObject>
#include <QString>

#include <memory>

namespace talvik {

class ApiClient;
class ApiEndpoints;
class ApiVpnBackend;
class AuthNotifier;
class AutostartService;
class AuthService;
class LocaleNotifier;
class MainViewState;
class NetworkProbe;
class SecurityService;
class SystemTray;
class TrayService;
class UpdateCheck;
class UpdateService;
class VpnNotifier;
class VpnSettingsService;
class WindowManager;

// The one state container of the process. It owns the platform services and
// the long-lived state holders; the tray and the QML root both see this same
// instance. Holders are made on first use unless start-up supplied them.
class AppContainer : public QObject {
    Q_OBJECT

public:
    explicit AppContainer(PlatformServices platform, QObject *parent = nullptr);
    ~AppContainer() override;

    // Start-up's one override: the language holder seeded with the saved choice.
    void overrideLocaleChoice(const QString &choice);

    LocaleNotifier &localeProvider();
    ApiEndpoints &apiEndpoints();
    // The backend client; made and started (registry loaded, endpoint list
    // asked for) on first use.
    ApiClient &apiClient();
    AuthService &authService();
    VpnSettingsService &vpnSettingsService();
    NetworkProbe &networkProbe();
    SecurityService &securityService();
    // The sign-in state; made on first use, which starts the session restore.
    AuthNotifier &authStateProvider();
    // The tunnel controller; made on first use, which adopts a tunnel left
    // running and looks up the public address.
    VpnNotifier &vpnServiceProvider();
    // Before the controller is first used: it will not look up the public
    // address at its start (see VpnNotifier::Dependencies).
    void skipStartupAddressLookup() { m_startupAddressLookup = false; }
    // The version check; made on first use, which starts the first check.
    UpdateCheck &updateCheckProvider();
    // Installs a newer release and ends the process.
    UpdateService &updateService();
    // The launch preferences and the start-up record (platform.shell.autostart).
    AutostartService &autostartService();
    // The main window's shared values; made on first use, and fetched again
    // for every newly signed-in user.
    MainViewState &mainViewState();

    // Start-up hands over the window manager and the tray icon; the tray
    // service needs both.
    void attachShell(std::unique_ptr<WindowManager> window, std::unique_ptr<SystemTray> tray);
    // Made on first use; attachShell must have run.
    TrayService &trayService();

    PlatformServices &platform() { return m_platform; }

private:
    PlatformServices m_platform;
    std::unique_ptr<LocaleNotifier> m_locale;
    std::unique_ptr<ApiEndpoints> m_apiEndpoints;
    std::unique_ptr<ApiClient> m_apiClient;
    std::unique_ptr<AuthService> m_authService;
    std::unique_ptr<VpnSettingsService> m_vpnSettings;
    // Declared after what they use, so they are destroyed first.
    std::unique_ptr<NetworkProbe> m_networkProbe;
    std::unique_ptr<SecurityService> m_security;
    std::unique_ptr<AuthNotifier> m_authNotifier;
    std::unique_ptr<ApiVpnBackend> m_vpnBackend;
    std::unique_ptr<VpnNotifier> m_vpnNotifier;
    bool m_startupAddressLookup = true;
    std::unique_ptr<UpdateCheck> m_updateCheck;
    std::unique_ptr<UpdateService> m_updateService;
    std::unique_ptr<AutostartService> m_autostart;
    std::unique_ptr<MainViewState> m_mainViewState;
    std::unique_ptr<WindowManager> m_window;
    std::unique_ptr<SystemTray> m_tray;
    std::unique_ptr<TrayService> m_trayService;
};

} // namespace talvik
