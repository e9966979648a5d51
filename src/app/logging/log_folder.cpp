/*
 * Derives the log folder from the environment and empties it on request.
 */
#include "app/logging/log_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvik {

QString logFolder(const QProcessEnvironment &environment)
{
#ifdef Q_OS_WIN
    return environment.value(QStringLiteral("APPDATA")) + QStringLiteral("\\Talvik\\logs");
#else
    QString state = environment.value(QStringLiteral("XDG_STATE_HOME"));
    // The base-directory rules ignore relative paths.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/state");
    return state + QStringLiteral("/talvik/logs");
#endif
}

bool clearLogFiles(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return true;
    // Listing an unreadable folder gives an empty list, which would pass for a cleared one.
    if (!QFileInfo(folder).isReadable())
        return false;
    // Without the Hidden and System filters, such files would be left out of the list and stay
    // behind while the result said true.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files) {
        if (!QFile::remove(file.absoluteFilePath()))
            return false;
    }
    return true;
}

} // namespace talvik
