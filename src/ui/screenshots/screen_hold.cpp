/*
 * Finds clickable items that assistive technology cannot reach and holds a drawn window open while
 * an outside checker inspects it. holdForAccessibilityCheck() prints its report from
 * pointerOnlyControls(), which walks the item tree through collect(). There takesClicks() selects
 * the candidates, reachable() drops those covered by a control, and pathOf() names the rest. The
 * report must be flushed before the wait begins, because the checker answers only after reading
 * it.
 */
#include "screen_hold.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace talvik::screens {

namespace {

bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ScrollBar:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
        return true;
    default:
        return false;
    }
}

// The item's own `Accessible` settings, if the item has any.
QObject *accessibleSettings(const QQuickItem *item)
{
    // The attached object is found by class name among the item's QObject children, so an item
    // that never uses `Accessible` yields null.
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

bool takesClicks(const QQuickItem *item)
{
    // A mouse area's own "enabled" is not the item's: read the property.
    if (item->inherits("QQuickMouseArea"))
        return item->property("enabled").toBool() && item->property("acceptedButtons").toInt() != Qt::NoButton;
    for (const QObject *child : item->children()) {
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    }
    return false;
}

// True means "do not report". An ignored item counts as reachable here, but only through its own
// setting: an ignored ancestor does not excuse the items inside it.
bool reachable(const QQuickItem *item)
{
    if (const QObject *settings = accessibleSettings(item); settings && settings->property("ignored").toBool())
        return true;
    // The walk starts at the item itself and climbs, so a mouse area filling a Button passes
    // through the Button's role.
    for (const QQuickItem *around = item; around; around = around->parentItem()) {
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(around));
        if (control && isControlRole(control->role()))
            return true;
    }
    return false;
}

QString pathOf(const QQuickItem *item, const QQuickItem *root)
{
    QStringList names;
    for (; item && item != root; item = item->parentItem()) {
        QString name = item->objectName();
        // QML-defined types have generated class names, so a name like "Card_QMLTYPE_12" is cut at
        // the first underscore to "Card".
        if (name.isEmpty())
            name = QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0);
        names.prepend(name);
    }
    return names.join(QStringLiteral(" > "));
}

void collect(const QQuickItem *item, const QQuickItem *root, QStringList &found)
{
    // Returning here skips the whole subtree, so nothing below a hidden or disabled item is
    // reported.
    if (!item->isVisible() || !item->isEnabled())
        return;
    if (takesClicks(item) && !reachable(item))
        found << pathOf(item, root);
    for (const QQuickItem *child : item->childItems())
        collect(child, root, found);
}

} // namespace

QStringList pointerOnlyControls(QQuickItem *root)
{
    QStringList found;
    if (root)
        collect(root, root, found);
    return found;
}

void holdForAccessibilityCheck(QQuickWindow &window, const QString &name)
{
    static const bool enabled = qEnvironmentVariableIsSet("TALVIK_SCREENS_PAUSE");
    if (!enabled)
        return;
    std::printf("shown %s\n", qPrintable(name));
    for (const QString &path : pointerOnlyControls(window.contentItem()))
        std::printf("pointer-only %s\n", qPrintable(path));
    std::printf("ready\n");
    // Piped output is block-buffered; without the flush the checker could wait for "ready" while
    // this loop waits for the checker.
    std::fflush(stdout);
    pollfd input {STDIN_FILENO, POLLIN, 0};
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A timeout returns 0 and loops back to the event loop, so window events wait about 20 ms
        // at most. An interrupted call is simply retried.
        const int ready = poll(&input, 1, 20);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 0) {
            // A line to go on, or the checker has gone (end of input): the
            // tool goes on either way, so a dead checker never stalls it.
            char line[64];
            (void)std::fgets(line, sizeof line, stdin);
            return;
        }
    }
}

} // namespace talvik::screens
