import QtQuick

// The theme's outlined button: text and border in one colour (primary unless
// given), fully rounded ends, an optional `leading` icon.
// It is as wide as its content unless given a width. A screen reader finds
// it as a button named by its text (`accessibleName` to say more); Enter,
// Return and Space press it.
Rectangle {
    id: button

    property alias text: label.text
    property color tone: AppTheme.primary
    property alias leading: icon.data
    property string accessibleName: label.text
    signal clicked

    implicitHeight: AppTheme.outlinedButtonMinHeight
    implicitWidth: content.implicitWidth + 2 * 20
    radius: height / 2
    color: area.pressed ? AppTheme.tint(tone, 0.12) : area.containsMouse ? AppTheme.tint(tone, 0.06) : "transparent"
    border.color: tone
    border.width: AppTheme.outlinedButtonBorderWidth

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: enabled && visible
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: icon.children.length > 0 ? 8 : 0

        Item {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            color: button.tone
            font.pixelSize: AppTheme.textBody
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    FocusRing {
        cornerRadius: button.radius
    }
}
