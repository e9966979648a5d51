#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace talvik {

// Tab moves through the items of a window in the order of the item tree,
// while a list view adds its rows to the tree in the order they are made.
// This puts a row back in list order, so that Tab meets the rows as they are
// read.
class TabOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Moves `item` right after `previous`, its sibling, among their parent's
    // children (which also sets their stacking order).
    Q_INVOKABLE void placeAfter(QQuickItem *item, QQuickItem *previous) const;
};

} // namespace talvik
