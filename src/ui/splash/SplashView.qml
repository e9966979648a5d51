import QtQuick
import Talvik.Components

// The splash picture: the product mark, the product name and a small spinner,
// centred on white.
Rectangle {
    color: AppTheme.pageBackground

    Column {
        anchors.centerIn: parent
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80
            height: 80
            radius: AppTheme.cornerTile
            color: AppTheme.tint(AppTheme.primary, 0.15)

            LineIcon {
                anchors.centerIn: parent
                name: "shield"
                size: 44
                color: AppTheme.primary
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("app_name")
            color: AppTheme.text
            font.pixelSize: AppTheme.headlineFontSize
            font.weight: AppTheme.headlineFontWeight
        }

        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.role: Accessible.Animation
            Accessible.name: qsTrId("splash_loading")
            width: 32
            height: 32
            strokeWidth: 2.5
        }
    }
}
