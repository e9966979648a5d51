#include "platform/shell_platform.h"

#include "platform/windows/registry_autostart_entry.h"
#include "platform/windows/setup_installer.h"

namespace talvik {

ShellPlatform systemShellPlatform(ProcessRunner &runner)
{
    ShellPlatform platform;
    platform.autostart = std::make_unique<RegistryAutostartEntry>(runner);
    platform.installer = std::make_unique<SetupInstaller>();
    return platform;
}

} // namespace talvik
