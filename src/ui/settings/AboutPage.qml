import QtQuick
import Talvik.Components
import Talvik.Settings

// The About page: the update card when a newer release is known, the
// version, protocol and platform, the web site and the update check.
Page {
    id: page

    title: qsTrId("settings_about_title")

    AboutPageModel {
        id: vm
    }

    Rectangle {
        objectName: "updateCard"
        width: parent.width
        visible: vm.offer.length > 0
        height: vm.offer.length > 0 ? 84 : 0
        radius: AppTheme.cornerXLarge
        color: AppTheme.tint(AppTheme.primary, 0.08)
        border.color: AppTheme.tint(AppTheme.primary, 0.5)

        LineIcon {
            id: updateIcon
            anchors.left: parent.left
            anchors.leftMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            name: "update"
            size: 26
            color: AppTheme.primary
        }
        Column {
            anchors.left: updateIcon.right
            anchors.leftMargin: 14
            anchors.right: updateButton.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3

            Text {
                width: parent.width
                text: vm.offer
                // The release name is the backend's text.
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppTheme.text
                font.pixelSize: AppTheme.textBodyLarge
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: qsTrId("settings_update_hint")
                elide: Text.ElideRight
                color: AppTheme.textSecondary
                font.pixelSize: AppTheme.textNote
            }
        }
        FilledButton {
            id: updateButton
            objectName: "settings-update"
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            width: 130
            implicitHeight: 44
            radius: height / 2
            text: qsTrId("settings_update_button")
            Accessible.description: vm.offer
            onClicked: vm.installUpdate()
        }
    }

    VersionItem {
        width: parent.width
        value: vm.version
    }
    Divider {
        width: parent.width
    }
    InfoItem {
        width: parent.width
        label: qsTrId("settings_protocol")
        value: qsTrId("settings_protocol_value")
    }
    Divider {
        width: parent.width
    }
    InfoItem {
        width: parent.width
        label: qsTrId("settings_platform")
        value: vm.platformName
    }

    Row {
        spacing: 12
        topPadding: 8

        OutlinedButton {
            objectName: "settings-website"
            implicitHeight: 42
            text: vm.webSiteDomain
            leading: LineIcon {
                name: "globe"
                size: AppTheme.settingsIconSize
                color: AppTheme.primary
            }
            onClicked: vm.openWebSite()
        }
        OutlinedButton {
            objectName: "settings-check-updates"
            implicitHeight: 42
            text: qsTrId("settings_check_updates")
            leading: LineIcon {
                name: "refresh"
                size: AppTheme.settingsIconSize
                color: AppTheme.primary
            }
            onClicked: vm.checkForUpdates()
        }
    }
}
