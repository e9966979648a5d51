#pragma once

#include "platform/update_installer.h"

namespace talvik {

// Talvik-Setup.exe, run silently ("/S") with administrator rights through a
// hidden PowerShell that waits for it; Windows asks the user to confirm the
// elevation.
class SetupInstaller final : public UpdateInstaller {
public:
    // `powershell` is the full path of powershell.exe.
    explicit SetupInstaller(QString powershell)
        : m_powershell(std::move(powershell))
    {
    }

    QString defaultDownloadPath() const override { return QStringLiteral("/files/Talvik-Setup.exe"); }
    QString localPath(const QString &temporaryDirectory) const override
    {
        return temporaryDirectory + QLatin1String("\\Talvik-Setup.exe");
    }
    InstallerCommand command(const QString &localPath) const override;

    // `text` as a PowerShell single-quoted text.
    static QString singleQuoted(const QString &text);

private:
    QString m_powershell;
};

} // namespace talvik
