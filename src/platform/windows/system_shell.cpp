/*
 * Builds the Windows shell platform: autostart through reg and updates through PowerShell, both
 * named by full path. The autostart entry keeps a reference to the runner, which must outlive it.
 */
#include "platform/shell_platform.h"

#include "platform/windows/registry_autostart_entry.h"
#include "platform/windows/setup_installer.h"
#include "platform/windows/windows_folders.h"

namespace talvik {

ShellPlatform systemShellPlatform(ProcessRunner &runner)
{
    const WindowsFolders folders = knownWindowsFolders();
    ShellPlatform platform;
    platform.autostart = std::make_unique<RegistryAutostartEntry>(runner, folders.reg());
    platform.installer = std::make_unique<SetupInstaller>(folders.powershell());
    return platform;
}

} // namespace talvik
