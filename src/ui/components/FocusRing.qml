import QtQuick

// The keyboard focus ring: drawn around its parent while the parent has
// active focus. Place it as the last child of a control; `cornerRadius` is
// the control's own corner radius.
Rectangle {
    property real cornerRadius: AppTheme.cornerSmall

    anchors.fill: parent
    anchors.margins: -AppTheme.focusRingGap
    radius: cornerRadius + AppTheme.focusRingGap
    color: "transparent"
    border.color: AppTheme.focusRing
    border.width: AppTheme.focusRingWidth
    visible: parent && parent.activeFocus
    Accessible.ignored: true
}
