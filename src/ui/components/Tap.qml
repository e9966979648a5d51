import QtQuick

// Shows its children and runs `tapped` on a single tap or click. The pointer
// becomes a hand over it; it adds no highlight, ripple or keyboard focus.
MouseArea {
    signal tapped

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    cursorShape: Qt.PointingHandCursor
    onClicked: tapped()
}
