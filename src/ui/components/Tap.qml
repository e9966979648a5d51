import QtQuick

// Shows its children and runs `tapped` on a single tap or click; the pointer
// becomes a hand over it and it adds no highlight or ripple. For the keyboard
// and screen readers it is a button named `accessibleName` (what the children
// show): Tab reaches it, Enter, Return and Space run it, and the focus ring
// shows where it is.
MouseArea {
    id: tap

    property string accessibleName
    property real focusRadius: 8
    default property alias content: content.data
    signal tapped

    implicitWidth: content.childrenRect.width
    implicitHeight: content.childrenRect.height
    cursorShape: Qt.PointingHandCursor
    onClicked: tapped()

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: enabled && visible
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onSpacePressed: tapped()

    Item {
        id: content
        anchors.fill: parent
    }

    FocusRing {
        cornerRadius: tap.focusRadius
    }
}
