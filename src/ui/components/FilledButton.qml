import QtQuick

// The theme's filled button: primary face, white bold text, fully rounded
// ends. It takes the width it is given.
Rectangle {
    id: button

    property alias text: label.text
    signal clicked

    implicitHeight: AppTheme.filledButtonMinHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: clicked()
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
