import QtQuick
import Talvik.Components
import Talvik.TitleBar

// Both title bars, the sign-in one above the main one (with its update
// offer when the version check found a newer version).
Window {
    width: 1280
    height: 679
    color: AppTheme.mainBackground

    WinTitleBar {
        objectName: "winTitleBar"
        width: parent.width
        y: 0

        Rectangle {
            z: -1
            anchors.fill: parent
            color: AppTheme.pageBackground
        }
    }

    MainTitleBar {
        objectName: "mainTitleBar"
        width: parent.width
        y: 80

        Rectangle {
            z: -1
            anchors.fill: parent
            color: AppTheme.pageBackground
        }
    }
}
