import QtQuick
import Talvik.Components
import Talvik.State
import Talvik.TitleBar

// The main screen's navigation rail: regions and favourites at the top,
// settings at the bottom, a divider line on its right edge.
Rectangle {
    id: rail

    // The selected tab: 0 regions, 1 favourites, 2 settings.
    property int tab: 0
    signal tabChosen(int tab)

    implicitWidth: 84
    color: AppTheme.mainCard

    Column {
        anchors.top: parent.top
        anchors.topMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10

        NavBtn {
            objectName: "rail-regions"
            icon: "globe"
            selected: rail.tab === 0
            Accessible.selectable: true
            Accessible.selected: selected
            accessibleName: qsTrId("main_nav_regions")
            onClicked: rail.tabChosen(0)
        }
        NavBtn {
            objectName: "rail-favourites"
            icon: "star"
            selected: rail.tab === 1
            Accessible.selectable: true
            Accessible.selected: selected
            accessibleName: qsTrId("main_nav_favourites")
            onClicked: rail.tabChosen(1)
        }
    }

    NavBtn {
        objectName: "rail-settings"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        icon: "gear"
        selected: rail.tab === 2
        Accessible.selectable: true
        Accessible.selected: selected
        accessibleName: qsTrId("main_nav_settings")
        onClicked: rail.tabChosen(2)
    }

    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: AppTheme.border
    }
}
