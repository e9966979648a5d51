// Windows command lines that are pure text: the programs by their full
// paths and the installer's PowerShell command.

#include "platform/windows/setup_installer.h"
#include "platform/windows/windows_folders.h"

#include <gtest/gtest.h>

using namespace talvik;

TEST(WindowsFolders, SystemProgramsAreNamedByTheirFullPaths)
{
    const WindowsFolders folders {"D:\\Win\\System32", "D:\\Win", "E:\\Programs", "E:\\Data"};
    const std::pair<QString, const char *> cases[] = {
        {folders.netsh(), "D:\\Win\\System32\\netsh.exe"},
        {folders.reg(), "D:\\Win\\System32\\reg.exe"},
        {folders.sc(), "D:\\Win\\System32\\sc.exe"},
        {folders.powershell(), "D:\\Win\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"},
        {folders.explorer(), "D:\\Win\\explorer.exe"},
        {folders.tunnelTool(), "E:\\Programs\\AmneziaWG\\amneziawg.exe"},
        {folders.dataFolder(), "E:\\Data\\Talvik"},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(path, QString::fromUtf8(expected));
}

// PowerShell ends a single-quoted text at the apostrophe and at four
// typographic quotes; each must be doubled, or a user name such as O’Brien
// breaks the command after the client has already gone.
TEST(SetupInstaller, ThePathIsQuotedAgainstEveryPowerShellQuote)
{
    const QString powershell = "C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe";
    const SetupInstaller installer(powershell);
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\Users\\Ann\\Temp", "'C:\\Users\\Ann\\Temp\\Talvik-Setup.exe'"},
        {"C:\\Users\\O'Brien\\Temp", "'C:\\Users\\O''Brien\\Temp\\Talvik-Setup.exe'"},
        {"C:\\Users\\O\u2018Brien\\Temp", "'C:\\Users\\O\u2018\u2018Brien\\Temp\\Talvik-Setup.exe'"},
        {"C:\\Users\\O\u2019Brien\\Temp", "'C:\\Users\\O\u2019\u2019Brien\\Temp\\Talvik-Setup.exe'"},
        {"C:\\Users\\O\u201ABrien\\Temp", "'C:\\Users\\O\u201A\u201ABrien\\Temp\\Talvik-Setup.exe'"},
        {"C:\\Users\\O\u201BBrien\\Temp", "'C:\\Users\\O\u201B\u201BBrien\\Temp\\Talvik-Setup.exe'"},
        // Quotes side by side and at the ends; $ and ` are plain in such a text.
        {"C:\\'\u2019$x`\\", "'C:\\''\u2019\u2019$x`\\\\Talvik-Setup.exe'"},
    };
    for (const auto &[directory, quoted] : cases) {
        const InstallerCommand command = installer.command(installer.localPath(QString::fromUtf8(directory)));
        EXPECT_EQ(command.program, powershell);
        EXPECT_EQ(command.arguments,
                  QStringList({"-WindowStyle", "Hidden", "-Command",
                               "Start-Process -FilePath " + QString::fromUtf8(quoted)
                                   + " -ArgumentList '/S' -Verb RunAs -Wait"}))
            << directory;
    }
}
