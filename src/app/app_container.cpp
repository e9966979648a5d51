#include "app/app_container.h"

#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "l10n/l10n.h"
#include "l10n/locale_notifier.h"
#include "services/auth_service.h"
#include "services/vpn_settings.h"

namespace talvik {

AppContainer::AppContainer(PlatformServices platform, QObject *parent)
    : QObject(parent)
    , m_platform(std::move(platform))
{
}

AppContainer::~AppContainer() = default;

void AppContainer::overrideLocaleChoice(const QString &choice)
{
    m_locale = std::make_unique<LocaleNotifier>(*m_platform.preferences, *m_platform.systemInfo, choice);
}

LocaleNotifier &AppContainer::localeProvider()
{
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

} // namespace talvik
