#pragma once

#include <QString>

namespace talvik {

// The system's own folders, from the system's folder API (never from
// environment variables, which any program the user starts can change). The
// client runs with administrator rights, so every program it starts is named
// by its full path in one of these folders: a bare name would be looked up in
// the current and the user's folders first.
struct WindowsFolders {
    QString system; // C:\Windows\System32
    QString windows; // C:\Windows
    QString programFiles; // C:\Program Files
    QString programData; // C:\ProgramData

    QString netsh() const { return system + QLatin1String("\\netsh.exe"); }
    QString reg() const { return system + QLatin1String("\\reg.exe"); }
    QString sc() const { return system + QLatin1String("\\sc.exe"); }
    QString powershell() const { return system + QLatin1String("\\WindowsPowerShell\\v1.0\\powershell.exe"); }
    QString explorer() const { return windows + QLatin1String("\\explorer.exe"); }
    // The tunnel tool, installed per machine.
    QString tunnelTool() const { return programFiles + QLatin1String("\\AmneziaWG\\amneziawg.exe"); }
    // The client's machine-wide data: the tunnel configuration and the saved
    // firewall policy. Only SYSTEM and the administrators may use it.
    QString dataFolder() const { return programData + QLatin1String("\\Talvik"); }
};

// Asks the running system (Windows only).
WindowsFolders knownWindowsFolders();

} // namespace talvik
