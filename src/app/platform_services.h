#pragma once

#include "platform/clock.h"
#include "platform/deployment_settings.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_store.h"
#include "platform/shell_platform.h"
#include "platform/system_info.h"
#include "platform/system_tunnel.h"

#include <memory>

namespace talvik {

// The platform services of one process: the real ones from systemPlatform(),
// or in-memory fakes that tests and the offline demo put together.
struct PlatformServices {
    std::unique_ptr<SecureStore> secureStore;
    std::unique_ptr<PreferencesStore> preferences;
    std::unique_ptr<ProcessRunner> processRunner;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<SystemInfo> systemInfo;
    DeploymentSettings deployment;
    TunnelPlatform tunnel;
    ShellPlatform shell;
};

// The operating system's services. Throws DeploymentError when the deployment
// override file is broken.
PlatformServices systemPlatform();

} // namespace talvik
