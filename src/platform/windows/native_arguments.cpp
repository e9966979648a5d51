/*
 * Hands the text over without Qt's quoting; the list stays untouched.
 */
#include "platform/native_arguments.h"

#include <QProcess>

namespace talvik {

void setNativeArguments(QProcess &process, const QString &text, QStringList &)
{
    process.setNativeArguments(text);
}

} // namespace talvik
