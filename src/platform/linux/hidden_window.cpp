#include "platform/hidden_window.h"

namespace talvik {

// Child processes never open a window of their own on Linux.
void runWithoutWindow(QProcess &)
{
}

} // namespace talvik
