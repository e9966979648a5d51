/*
 * Restacks an item just after its sibling; null, identical or unrelated items change nothing.
 */
#include "ui/main/regions/tab_order.h"

#include <QQuickItem>

namespace talvik {

void TabOrder::placeAfter(QQuickItem *item, QQuickItem *previous) const
{
    if (item && previous && item != previous && item->parentItem() == previous->parentItem())
        item->stackAfter(previous);
}

} // namespace talvik
