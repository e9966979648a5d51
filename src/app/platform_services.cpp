/*
 * Assembles the services of a real process in one function. The process runner is created before
 * the tunnel and shell parts because both are built from it, and the caller receives ownership of
 * the whole set.
 */
#include "app/platform_services.h"

#include "platform/qt/event_loop_clock.h"
#include "platform/qt/keychain_secure_store.h"
#include "platform/qt/qt_process_runner.h"
#include "platform/qt/qt_system_info.h"
#include "platform/qt/settings_preferences_store.h"

#include <QProcessEnvironment>

namespace talvik {

PlatformServices systemPlatform()
{
    PlatformServices services;
    services.secureStore = std::make_unique<KeychainSecureStore>(QStringLiteral("Talvik VPN"));
    services.preferences = std::make_unique<SettingsPreferencesStore>();
    services.processRunner = std::make_unique<QtProcessRunner>();
    services.clock = std::make_unique<EventLoopClock>();
    services.systemInfo = std::make_unique<QtSystemInfo>();
    services.deployment = DeploymentSettings::load(QProcessEnvironment::systemEnvironment());
    // Dereferences the runner, so it must be set by now. It lives on the heap and keeps its
    // address when the struct is moved to the caller.
    services.tunnel = systemTunnelPlatform(*services.processRunner);
    services.shell = systemShellPlatform(*services.processRunner);
    return services;
}

} // namespace talvik
