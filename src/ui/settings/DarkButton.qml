import QtQuick
import Talvik.Components

// A compact dark button (Apply, Add).
Rectangle {
    id: button

    property alias text: label.text
    signal clicked

    implicitWidth: label.implicitWidth + 40
    implicitHeight: 44
    radius: AppTheme.cornerLarge
    color: area.pressed ? AppTheme.darkButtonPressed : AppTheme.darkButton

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

    Text {
        id: label
        anchors.centerIn: parent
        color: AppTheme.textOnPrimary
        font.pixelSize: AppTheme.textBody
        font.weight: Font.DemiBold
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
