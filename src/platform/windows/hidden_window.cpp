/*
 * Adds CREATE_NO_WINDOW to the flags Qt already set; call it before the process starts.
 */
#include "platform/hidden_window.h"

#include <QProcess>

#include <windows.h>

namespace talvik {

void runWithoutWindow(QProcess &process)
{
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments *arguments) { arguments->flags |= CREATE_NO_WINDOW; });
}

} // namespace talvik
