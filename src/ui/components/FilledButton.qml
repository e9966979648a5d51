import QtQuick

// The theme's filled button: primary face, white bold text, fully rounded
// ends. It takes the width it is given. A screen reader finds it as a button
// named by its text (`accessibleName` to say more); the keyboard reaches it
// with Tab and presses it with Enter, Return or Space.
Rectangle {
    id: button

    property alias text: label.text
    property string accessibleName: label.text
    signal clicked

    implicitHeight: AppTheme.filledButtonMinHeight
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: enabled && visible
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()
    radius: AppTheme.filledButtonRadius
    color: area.pressed ? AppTheme.secondary : AppTheme.primary

    Text {
        id: label
        anchors.centerIn: parent
        width: parent.width - 2 * parent.radius
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: AppTheme.textOnPrimary
        font.pixelSize: AppTheme.filledButtonFontSize
        font.weight: AppTheme.filledButtonFontWeight
        Accessible.ignored: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    FocusRing {
        cornerRadius: button.radius
    }
}
