#pragma once

#include "platform/autostart_entry.h"
#include "platform/update_installer.h"

#include <QString>

#include <memory>

namespace talvik {

class ProcessRunner;

// The operating system's pieces of the application shell: the start-up
// record and the installer of a newer release.
struct ShellPlatform {
    std::unique_ptr<AutostartEntry> autostart;
    std::unique_ptr<UpdateInstaller> installer;
    // A monochrome glyph for the tray where panels are drawn in the desktop
    // theme's shade (Linux); empty where the coloured icon fits (Windows).
    QString trayGlyph;
};

// Windows: the Run registry value and the silent elevated setup program.
// Linux: the XDG autostart entry and the Debian package through pkexec.
ShellPlatform systemShellPlatform(ProcessRunner &runner);

} // namespace talvik
