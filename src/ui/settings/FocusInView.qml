import QtQuick

// Keeps the control with the keyboard focus in view: when it lies inside
// `content`, `flickable` scrolls just enough to show it whole, with a small
// margin, so that Tab never lands on a control out of sight.
Connections {
    required property Flickable flickable
    required property Item content
    property real margin: 12

    target: content.Window.window

    function onActiveFocusItemChanged() {
        const item = content.Window.activeFocusItem;
        let inside = item;
        while (inside && inside !== content)
            inside = inside.parent;
        if (!inside)
            return;
        const top = flickable.contentItem.mapFromItem(item, 0, 0).y;
        const bottom = top + item.height;
        if (top < flickable.contentY)
            flickable.contentY = Math.max(0, top - margin);
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(bottom - flickable.height + margin,
                                          Math.max(0, flickable.contentHeight - flickable.height));
    }
}
