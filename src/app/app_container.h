#pragma once

#include "app/platform_services.h"

#include <QObject>
#include <QString>

#include <memory>

namespace talvik {

class ApiClient;
class ApiEndpoints;
class AuthService;
class LocaleNotifier;
class VpnSettingsService;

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

    PlatformServices &platform() { return m_platform; }

private:
    PlatformServices m_platform;
    std::unique_ptr<LocaleNotifier> m_locale;
    std::unique_ptr<ApiEndpoints> m_apiEndpoints;
    std::unique_ptr<ApiClient> m_apiClient;
    std::unique_ptr<AuthService> m_authService;
    std::unique_ptr<VpnSettingsService> m_vpnSettings;
};

} // namespace talvik
