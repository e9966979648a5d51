import QtQuick

// The keyboard focus ring: drawn around its parent while the parent has
// active focus from the keyboard. Place it as the last child of a control.
Rectangle {
    property real cornerRadius: 8

    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.color: AppTheme.focusRing
    border.width: AppTheme.focusRingWidth
    visible: parent && parent.activeFocus
}
