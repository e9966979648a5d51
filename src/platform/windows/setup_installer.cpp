#include "platform/windows/setup_installer.h"

namespace talvik {

InstallerCommand SetupInstaller::command(const QString &localPath) const
{
    // The path becomes a PowerShell single-quoted text: a quote inside it is
    // doubled, and nothing else in such a text is special.
    QString quoted = localPath;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    const QString script = QLatin1String("Start-Process -FilePath '") + quoted
                           + QLatin1String("' -ArgumentList '/S' -Verb RunAs -Wait");
    return {QStringLiteral("powershell"),
            {QStringLiteral("-WindowStyle"), QStringLiteral("Hidden"), QStringLiteral("-Command"), script}};
}

} // namespace talvik
