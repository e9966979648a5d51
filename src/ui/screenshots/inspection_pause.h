#pragma once

#include <QString>

namespace talvik::screens {

// With TALVIK_SCREENS_PAUSE set in the environment, a screen-rendering tool
// keeps each screen shown after drawing it: it prints "shown <name>" and
// waits for a line on standard input, running the event loop meanwhile so
// that the window keeps answering the accessibility bus. An outside checker
// reads each screen as a screen reader would, then lets the tool go on.
// Without the variable this does nothing.
void pauseForInspection(const QString &name);

} // namespace talvik::screens
