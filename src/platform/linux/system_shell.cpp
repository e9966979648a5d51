/*
 * Assembles the Linux pieces of the shell: an autostart entry in the configuration folder the
 * environment names at this moment, a package installer and the tray glyph's resource path.
 */
#include "platform/shell_platform.h"

#include "platform/linux/package_installer.h"
#include "platform/linux/xdg_autostart_entry.h"

#include <QProcessEnvironment>

namespace talvik {

ShellPlatform systemShellPlatform(ProcessRunner &)
{
    ShellPlatform platform;
    platform.autostart = std::make_unique<XdgAutostartEntry>(
        XdgAutostartEntry::configDirectory(QProcessEnvironment::systemEnvironment()));
    platform.installer = std::make_unique<PackageInstaller>();
    platform.trayGlyph = QStringLiteral(":/assets/images/tray_glyph.png");
    return platform;
}

} // namespace talvik
