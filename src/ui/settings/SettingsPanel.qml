import QtQuick
import Talvik.Components
import Talvik.Settings
import Talvik.State

// The settings panel: the sidebar with the avatar, the pages, the outside
// links and the sign-out entry; a line; and the page the shared selection
// names, on white.
Rectangle {
    id: panel

    objectName: "settingsPanel"
    color: AppTheme.pageBackground

    SettingsPanelModel {
        id: settingsModel
    }

    Sidebar {
        id: sidebar
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 280
        panelModel: settingsModel
    }

    Rectangle {
        id: line
        anchors.left: sidebar.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: AppTheme.border
    }

    Content {
        anchors.left: line.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        page: MainViewState.settingsIndex.value
        sidebar: sidebar
    }
}
