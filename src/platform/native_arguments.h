#pragma once

#include <QStringList>

class QProcess;

namespace talvik {

// Gives the process the argument text of its command line as written. On
// Windows the text reaches the program unchanged; elsewhere it is split like
// a shell would split it and replaces `arguments`.
void setNativeArguments(QProcess &process, const QString &text, QStringList &arguments);

} // namespace talvik
