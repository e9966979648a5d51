#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace talvik {

// The folder of the client's log files: %APPDATA%\Talvik\logs on Windows;
// $XDG_STATE_HOME/talvik/logs on Linux, ~/.local/state/talvik/logs when the
// variable is unset or not an absolute path.
QString logFolder(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Deletes the files directly in the folder, one after another; sub-folders
// and what they hold stay. A folder that does not exist is already clear.
// False when listing or a deletion fails (files deleted before stay deleted).
bool clearLogFiles(const QString &folder);

} // namespace talvik
