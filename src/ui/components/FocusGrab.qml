import QtQuick

// Moves the keyboard focus to `target` while `active` (a blocking card, a
// message that asks to be read) and gives it back to the item that had it
// before, if that is still shown and the focus has not moved on meanwhile.
QtObject {
    id: grab

    property Item target
    property bool active: false
    property Item previous: null

    onActiveChanged: {
        if (!target || !target.Window.window)
            return;
        if (active) {
            const current = target.Window.window.activeFocusItem;
            previous = current === target ? previous : current;
            target.forceActiveFocus();
        } else if (target.activeFocus) {
            if (previous && previous.visible)
                previous.forceActiveFocus();
            else
                target.focus = false;
            previous = null;
        }
    }
}
