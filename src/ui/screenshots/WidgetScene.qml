import QtQuick
import Talvik.Components
import Talvik.TitleBar

// The update link in each of its four states, and navigation rail buttons
// selected and not.
Window {
    width: 1280
    height: 679
    color: AppTheme.pageBackground

    Column {
        x: 80
        y: 60
        spacing: 28

        UpdateLink {
            linkState: UpdateLinkModel.Idle
            text: qsTrId("update_link_check")
        }
        UpdateLink {
            linkState: UpdateLinkModel.Checking
            text: qsTrId("update_link_checking")
        }
        UpdateLink {
            linkState: UpdateLinkModel.Available
            text: qsTrId("update_link_available")
        }
        UpdateLink {
            linkState: UpdateLinkModel.UpToDate
            text: qsTrId("update_link_up_to_date")
        }
    }

    Column {
        x: 480
        y: 60
        spacing: 8

        NavBtn {
            icon: "shield"
            accessibleName: qsTrId("main_nav_regions")
            selected: true
        }
        NavBtn {
            objectName: "hoveredNavBtn"
            icon: "refresh"
            accessibleName: qsTrId("main_nav_favourites")
        }
        NavBtn {
            icon: "update"
            accessibleName: qsTrId("main_nav_settings")
        }
    }
}
