#pragma once

#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace talvik::screens {

// With TALVIK_SCREENS_PAUSE set in the environment, a screen-rendering tool
// keeps each screen shown after drawing it: it prints "shown <name>", a
// "pointer-only <path>" line for every control only a pointer can use and
// "ready", then waits for a line on standard input, running the event loop
// meanwhile so that the window keeps answering the accessibility bus. An
// outside checker reads each screen as a screen reader would, then lets the
// tool go on. Without the variable this does nothing.
void holdForAccessibilityCheck(QQuickWindow &window, const QString &name);

// The items under `root` that take pointer clicks (a mouse area that accepts
// a button, a tap handler) while neither they nor an item around them is a
// control on the accessibility tree: what a keyboard or screen-reader user
// cannot reach. An area that only blocks or drags, not a control, says so
// with `Accessible.ignored: true` and is left out. Each as a path of object
// names (or type names) from the root.
QStringList pointerOnlyControls(QQuickItem *root);

} // namespace talvik::screens
