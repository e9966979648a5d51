/*
 * Builds the process's long-lived services on demand and hands out references to them. An accessor
 * makes its object on the first call, from the platform services and from what other accessors
 * return, and gives back the same object afterwards, so asking for one holder also makes whatever
 * it depends on. Some of them start work when first made, which makes the moment of the first call
 * matter. The checks take no lock, so the accessors are to be called from one thread.
 */
#include "app/app_container.h"

#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "app/autostart_service.h"
#include "app/main_view/main_view_state.h"
#include "app/tray_service.h"
#include "app/update_check.h"
#include "app/update_service.h"
#include "l10n/l10n.h"
#include "l10n/locale_notifier.h"
#include "platform/window_manager.h"
#include "services/auth_notifier.h"
#include "services/auth_service.h"
#include "services/network_probe.h"
#include "services/security_service.h"
#include "services/vpn_backend.h"
#include "services/vpn_notifier.h"
#include "services/vpn_settings.h"

#include <QCoreApplication>

#include <stdexcept>

namespace talvik {

AppContainer::AppContainer(PlatformServices platform, QObject *parent)
    : QObject(parent)
    , m_platform(std::move(platform))
{
}

// Defined here because the header only declares the held types, and unique_ptr needs the complete
// type to delete one. Members go in reverse order of declaration: the tray service goes before the
// tray and the window it was built from.
AppContainer::~AppContainer() = default;

void AppContainer::overrideLocaleChoice(const QString &choice)
{
    // The assignment destroys a holder made earlier, so references handed out before would dangle.
    // Start-up has to call this before anything uses localeProvider().
    m_locale = std::make_unique<LocaleNotifier>(*m_platform.preferences, *m_platform.systemInfo, choice);
}

LocaleNotifier &AppContainer::localeProvider()
{
    // When start-up supplied no choice, the holder begins with the one for the system's language.
    if (!m_locale)
        overrideLocaleChoice(QLatin1String(systemLocaleChoice));
    return *m_locale;
}

} // namespace talvik

namespace talvik {

ApiEndpoints &AppContainer::apiEndpoints()
{
    if (!m_apiEndpoints)
        m_apiEndpoints = std::make_unique<ApiEndpoints>(*m_platform.preferences, m_platform.deployment);
    return *m_apiEndpoints;
}

ApiClient &AppContainer::apiClient()
{
    if (!m_apiClient) {
        // The pointer is set before start() runs, so a call back into apiClient() during the start
        // finds this client instead of making a second one.
        m_apiClient = std::make_unique<ApiClient>(*m_platform.secureStore, *m_platform.preferences,
                                                  apiEndpoints(), *m_platform.clock);
        m_apiClient->start();
    }
    return *m_apiClient;
}

AuthService &AppContainer::authService()
{
    if (!m_authService)
        m_authService = std::make_unique<AuthService>(*m_platform.secureStore);
    return *m_authService;
}

VpnSettingsService &AppContainer::vpnSettingsService()
{
    if (!m_vpnSettings)
        m_vpnSettings = std::make_unique<VpnSettingsService>(*m_platform.secureStore);
    return *m_vpnSettings;
}

NetworkProbe &AppContainer::networkProbe()
{
    if (!m_networkProbe)
        m_networkProbe
            = std::make_unique<NetworkProbe>(apiEndpoints(), *m_platform.tunnel.plugin, *m_platform.clock,
                                             m_platform.deployment.connectivityCheckUrls);
    return *m_networkProbe;
}

SecurityService &AppContainer::securityService()
{
    if (!m_security)
        m_security = std::make_unique<SecurityService>(*m_platform.secureStore, *m_platform.tunnel.firewall);
    return *m_security;
}

AuthNotifier &AppContainer::authStateProvider()
{
    // The first call also makes the API client, and so starts it, if nothing has used it yet.
    if (!m_authNotifier)
        m_authNotifier = std::make_unique<AuthNotifier>(authService(), apiClient(), networkProbe());
    return *m_authNotifier;
}

VpnNotifier &AppContainer::vpnServiceProvider()
{
    if (!m_vpnNotifier) {
        // The backend comes first because the controller is given a reference to it. It is also
        // declared before the controller in the class, so it outlives it.
        m_vpnBackend = std::make_unique<ApiVpnBackend>(
            apiClient(), networkProbe(), *m_platform.clock, m_platform.deployment.publicIpUrl,
            ApiVpnBackend::tunnelProbeUrls(m_platform.deployment, apiEndpoints()));
        // The address lookup flag is read at this point, which is why skipStartupAddressLookup()
        // has to be called before the first use.
        m_vpnNotifier = std::make_unique<VpnNotifier>(VpnNotifier::Dependencies {
            authService(), *m_vpnBackend, *m_platform.tunnel.plugin, securityService(), vpnSettingsService(),
            *m_platform.tunnel.adapterStats, *m_platform.secureStore, *m_platform.clock, m_startupAddressLookup});
    }
    return *m_vpnNotifier;
}

UpdateCheck &AppContainer::updateCheckProvider()
{
    if (!m_updateCheck) {
        // The lambda asks for the API client only when a check runs. Capturing this is sound
        // because the container owns the check.
        m_updateCheck = std::make_unique<UpdateCheck>([this] { return apiClient().getVersion(); },
                                                      *m_platform.systemInfo);
        m_updateCheck->ensureStarted();
    }
    return *m_updateCheck;
}

UpdateService &AppContainer::updateService()
{
    if (!m_updateService) {
        // Asking for the update service makes the tunnel controller too, with everything that one
        // does at its start. QCoreApplication::exit only tells the event loop to return with the
        // code, so the clean-up after the loop still runs.
        m_updateService = std::make_unique<UpdateService>(UpdateService::Dependencies {
            .vpn = vpnServiceProvider(),
            .runner = *m_platform.processRunner,
            .clock = *m_platform.clock,
            .system = *m_platform.systemInfo,
            .installer = *m_platform.shell.installer,
            .webSiteDomain = m_platform.deployment.webSiteDomain,
            .exitProcess = [](int code) { QCoreApplication::exit(code); },
        });
    }
    return *m_updateService;
}

AutostartService &AppContainer::autostartService()
{
    if (!m_autostart)
        m_autostart = std::make_unique<AutostartService>(*m_platform.preferences, *m_platform.shell.autostart,
                                                         m_platform.systemInfo->executablePath());
    return *m_autostart;
}

MainViewState &AppContainer::mainViewState()
{
    if (!m_mainViewState) {
        // The version is read once, here, while the two fetchers reach for the API client at each
        // call.
        m_mainViewState = std::make_unique<MainViewState>(MainViewState::Dependencies {
            .fetchRegions = [this] { return apiClient().getRegions(); },
            .fetchServers = [this] { return apiClient().getServers(); },
            .applicationVersion = m_platform.systemInfo->applicationVersion(),
        });
        // Asking for the sign-in state here may be its first use, which starts the session
        // restore. The view state is the connection's context object, so the connection ends when
        // it is destroyed.
        connect(&authStateProvider(), &AuthNotifier::currentUserIdChanged, m_mainViewState.get(),
                &MainViewState::onUserChanged);
    }
    return *m_mainViewState;
}

// Takes ownership of both. It has to run before trayService() and not again afterwards, since
// replacing either would destroy an object the tray service was built from.
void AppContainer::attachShell(std::unique_ptr<WindowManager> window, std::unique_ptr<SystemTray> tray)
{
    m_window = std::move(window);
    m_tray = std::move(tray);
}

TrayService &AppContainer::trayService()
{
    if (!m_trayService) {
        // Unlike the other holders, these two cannot be made on demand, so a call made too early
        // is a programming error and throws.
        if (!m_window || !m_tray)
            throw std::logic_error("the tray service needs the window manager and the tray icon");
        m_trayService = std::make_unique<TrayService>(*m_tray, *m_window);
    }
    return *m_trayService;
}

} // namespace talvik
