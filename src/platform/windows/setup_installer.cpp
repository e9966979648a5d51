#include "platform/windows/setup_installer.h"

namespace talvik {

QString SetupInstaller::singleQuoted(const QString &text)
{
    // PowerShell ends a single-quoted text at the apostrophe and also at the
    // typographic quotes U+2018, U+2019, U+201A and U+201B.
    // Each is written twice to stand for itself; nothing else is special.
    static const QString quotes = QStringLiteral("'\u2018\u2019\u201A\u201B");
    QString quoted = QStringLiteral("'");
    for (const QChar character : text) {
        quoted += character;
        if (quotes.contains(character))
            quoted += character;
    }
    return quoted + QLatin1Char('\'');
}

InstallerCommand SetupInstaller::command(const QString &localPath) const
{
    const QString script = QLatin1String("Start-Process -FilePath ") + singleQuoted(localPath)
                           + QLatin1String(" -ArgumentList '/S' -Verb RunAs -Wait");
    return {m_powershell,
            {QStringLiteral("-WindowStyle"), QStringLiteral("Hidden"), QStringLiteral("-Command"), script}};
}

} // namespace talvik
