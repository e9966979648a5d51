import QtQuick
import Talvik.Components

// The sign-out entry: a log-out icon and its text in the error colour.
Rectangle {
    id: item

    signal clicked

    implicitHeight: 42
    radius: AppTheme.cornerMedium
    color: area.containsMouse ? AppTheme.tint(AppTheme.error, 0.08) : "transparent"

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTrId("settings_sign_out")
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        LineIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "logout"
            size: AppTheme.settingsIconSize
            color: AppTheme.error
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("settings_sign_out")
            color: AppTheme.error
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
        onClicked: item.clicked()
    }

    FocusRing {
        cornerRadius: item.radius
    }
}
