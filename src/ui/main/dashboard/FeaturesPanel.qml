import QtQuick
import Talvik.Components
import Talvik.Main

// The features panel (340 pixels wide): kill switch, leak protection,
// auto-connect and split tunnelling. It loads its values when it is made;
// the rows ignore taps until they have arrived. Scrolls when the window is
// too low for all four rows.
Rectangle {
    id: panel

    readonly property alias model: featuresModel

    implicitWidth: 340
    implicitHeight: rows.implicitHeight + 16
    radius: AppTheme.cornerPanel
    color: AppTheme.mainCard
    border.color: AppTheme.border
    border.width: AppTheme.cardBorderWidth

    // Scrolls a row that gained keyboard focus into view.
    function ensureVisible(item) {
        if (item.y < flick.contentY)
            flick.contentY = item.y;
        else if (item.y + item.height > flick.contentY + flick.height)
            flick.contentY = item.y + item.height - flick.height;
    }

    FeaturesPanelModel {
        id: featuresModel
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 8
        contentHeight: rows.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: rows
            // Room around the rows for their focus ring.
            x: AppTheme.focusRingWidth + 1
            width: flick.width - 2 * x
            spacing: 2
            topPadding: AppTheme.focusRingWidth + 1
            bottomPadding: AppTheme.focusRingWidth + 1

            FeatureItem {
                objectName: "feature-killswitch"
                width: parent.width
                icon: "lock"
                title: qsTrId("features_kill_switch")
                status: featuresModel.killSwitchStatus
                on: featuresModel.killSwitch
                active: featuresModel.loaded
                onActivated: featuresModel.toggleKillSwitch()
                onActiveFocusChanged: if (activeFocus) panel.ensureVisible(this)
            }

            FeatureItem {
                objectName: "feature-leakprotection"
                width: parent.width
                icon: "shield"
                title: qsTrId("features_leak_protection")
                status: featuresModel.leakProtectionStatus
                on: featuresModel.leakProtection
                active: featuresModel.loaded
                onActivated: featuresModel.toggleLeakProtection()
                onActiveFocusChanged: if (activeFocus) panel.ensureVisible(this)
            }

            FeatureItem {
                objectName: "feature-autoconnect"
                width: parent.width
                icon: "cycle"
                title: qsTrId("features_auto_connect")
                status: featuresModel.autostartStatus
                on: featuresModel.autostart
                active: featuresModel.loaded
                onActivated: featuresModel.toggleAutostart()
                onActiveFocusChanged: if (activeFocus) panel.ensureVisible(this)
            }

            FeatureItem {
                objectName: "feature-split"
                width: parent.width
                icon: "fork"
                title: qsTrId("features_split")
                status: featuresModel.splitStatus
                on: featuresModel.splitOn
                toggles: false
                active: featuresModel.loaded
                onActivated: featuresModel.openSplitSettings()
                onActiveFocusChanged: if (activeFocus) panel.ensureVisible(this)
            }
        }
    }
}
