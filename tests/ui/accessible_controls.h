#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QQuickWindow>
#include <QString>

namespace talvik::test {

// A control of a window as a screen reader finds it.
struct AccessibleControl {
    QAccessible::Role role;
    QString name;
    QString objectName;
};

// The roles a person acts on.
inline bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::Link:
    case QAccessible::EditableText:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::ComboBox:
    case QAccessible::ListItem:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// Walks the window's accessibility tree, as the platform's bridge exposes it,
// and lists the visible controls a person can act on, in tree order.
inline QList<AccessibleControl> accessibleControls(QQuickWindow &window)
{
    QList<AccessibleControl> found;
    auto walk = [&found](auto &&self, QAccessibleInterface *node) -> void {
        if (!node || !node->isValid() || node->state().invisible)
            return;
        if (isInteractive(node->role())) {
            const QObject *object = node->object();
            found.append({node->role(), node->text(QAccessible::Name), object ? object->objectName() : QString()});
        }
        for (int i = 0; i < node->childCount(); ++i)
            self(self, node->child(i));
    };
    walk(walk, QAccessible::queryAccessibleInterface(&window));
    return found;
}

} // namespace talvik::test
