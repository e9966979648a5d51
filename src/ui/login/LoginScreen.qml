import QtQuick
import Talvik.Components
import Talvik.TitleBar

// PLACEHOLDER for the sign-in screen: only its title bar on the page, so the
// route and the bar can be seen. The sign-in screen replaces this file.
Rectangle {
    objectName: "loginScreenPlaceholder"
    color: AppTheme.pageBackground

    WinTitleBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
    }
}
