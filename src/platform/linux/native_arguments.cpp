#include "platform/native_arguments.h"

#include <QProcess>

namespace talvik {

// There is no command line to hand over here: a program gets an argument
// vector, so the text is split into one.
void setNativeArguments(QProcess &, const QString &text, QStringList &arguments)
{
    arguments = QProcess::splitCommand(text);
}

} // namespace talvik
