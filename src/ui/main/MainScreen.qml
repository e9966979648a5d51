import QtQuick
import Talvik.Components
import Talvik.Main
import Talvik.Settings as Settings
import Talvik.State
import Talvik.TitleBar

// The screen after sign-in: the title bar, the navigation rail, and beside
// it either the regions panel with the connection dashboard (tabs 0 and 1)
// or the settings panel (tab 2). The regions panel stays the same panel
// between tabs 0 and 1; leaving for the settings discards it and the
// dashboard, so both start afresh on the way back.
Rectangle {
    id: screen

    readonly property int tab: MainViewState.navTab.value

    objectName: "mainScreen"
    color: AppTheme.mainBackground

    MainWindowGeometry {
        id: geometry
        window: screen.Window.window
        onWindowChanged: applyAfterFirstFrame()
    }

    MainTitleBar {
        id: titleBar
        objectName: "mainTitleBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
    }

    Sidebar {
        id: rail
        objectName: "mainSidebar"
        anchors.left: parent.left
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        width: 84
        tab: screen.tab
        onTabChosen: tab => MainViewState.navTab.value = tab
    }

    Loader {
        id: connectionPage
        objectName: "connectionPage"
        anchors.left: rail.right
        anchors.right: parent.right
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        active: screen.tab !== 2
        sourceComponent: Item {
            RegionsPanel {
                id: regions
                objectName: "regionsPanel"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 420 - 16
                tab: screen.tab
                onMessage: text => snackBar.show(text)
            }

            Dashboard {
                objectName: "dashboard"
                anchors.left: regions.right
                anchors.leftMargin: 6
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
            }
        }
    }

    Loader {
        objectName: "settingsPage"
        anchors.left: rail.right
        anchors.right: parent.right
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        active: screen.tab === 2
        sourceComponent: Settings.SettingsPanel {}
    }

    SnackBar {
        id: snackBar
        objectName: "mainSnackBar"
    }
}
