#include "platform/qt/qt_system_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace talvik {

QString QtSystemInfo::preferredLanguageCode() const
{
    // uiLanguages() lists the user's languages in order of preference
    // ("ru-RU", "en-US"); only the language part matters here.
    const QStringList languages = QLocale::system().uiLanguages();
    const QString first = languages.isEmpty() ? QLocale::system().name() : languages.first();
    return first.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
}

QString QtSystemInfo::temporaryDirectory() const
{
    return QDir::toNativeSeparators(QDir::tempPath());
}

QString QtSystemInfo::applicationVersion() const
{
    return cutBuildSuffix(QCoreApplication::applicationVersion());
}

QString QtSystemInfo::executablePath() const
{
    return QCoreApplication::applicationFilePath();
}

} // namespace talvik
