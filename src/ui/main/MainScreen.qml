import QtQuick
import Talvik.Components
import Talvik.TitleBar

// PLACEHOLDER for the main screen: its title bar, one navigation rail button
// and the update link, so the route and these pieces can be seen. The main
// screen replaces this file.
Rectangle {
    objectName: "mainScreenPlaceholder"
    color: AppTheme.pageBackground

    MainTitleBar {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
    }

    NavBtn {
        anchors.left: parent.left
        anchors.top: titleBar.bottom
        anchors.topMargin: 16
        icon: "shield"
        selected: true
    }

    UpdateLinkConsumer {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
}
