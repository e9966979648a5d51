#pragma once

#include "platform/update_installer.h"

namespace talvik {

// Talvik-Setup.exe, run silently ("/S") with administrator rights through a
// hidden PowerShell that waits for it; Windows asks the user to confirm the
// elevation.
class SetupInstaller final : public UpdateInstaller {
public:
    QString defaultDownloadPath() const override { return QStringLiteral("/files/Talvik-Setup.exe"); }
    QString localPath(const QString &temporaryDirectory) const override
    {
        return temporaryDirectory + QLatin1String("\\Talvik-Setup.exe");
    }
    InstallerCommand command(const QString &localPath) const override;
};

} // namespace talvik
