pragma ComponentBehavior: Bound

import QtQuick
import Talvik.Components
import Talvik.Settings

// The DNS page: a card per preset pair and the custom card with its two
// fields and Apply.
Page {
    id: page

    title: qsTrId("settings_nav_dns")
    description: qsTrId("settings_dns_description")
    loading: !vm.loaded

    DnsPageModel {
        id: vm
        Component.onCompleted: vm.load()
    }

    Repeater {
        model: vm.presets

        ChoiceCard {
            required property var modelData
            required property int index

            objectName: "settings-dns-preset-" + index
            width: page.width - 80
            title: modelData.label
            subtitle: modelData.servers
            selected: vm.selectedPreset === index
            onClicked: vm.selectPreset(index)
        }
    }

    ChoiceCard {
        objectName: "settings-dns-custom"
        width: parent.width
        title: qsTrId("settings_dns_custom")
        selected: vm.customMode
        onClicked: vm.enterCustom()
        extra: Column {
            width: parent ? parent.width : 0
            visible: vm.customMode
            height: vm.customMode ? implicitHeight : 0
            spacing: 10

            Row {
                width: parent.width
                spacing: 12

                AppTextField {
                    id: primaryField
                    objectName: "settings-dns-primary"
                    width: (parent.width - 12) / 2
                    label: qsTrId("settings_dns_primary")
                    Accessible.name: qsTrId("settings_dns_primary")
                    text: vm.customPrimary
                    error: vm.error.length > 0
                    onTextEdited: vm.customPrimary = text
                    onAccepted: vm.applyCustom()
                }
                AppTextField {
                    objectName: "settings-dns-backup"
                    width: (parent.width - 12) / 2
                    label: qsTrId("settings_dns_backup")
                    Accessible.name: qsTrId("settings_dns_backup")
                    text: vm.customBackup
                    error: vm.error.length > 0
                    onTextEdited: vm.customBackup = text
                    onAccepted: vm.applyCustom()
                }
            }

            Text {
                width: parent.width
                visible: vm.error.length > 0
                text: vm.error
                wrapMode: Text.WordWrap
                color: AppTheme.error
                font.pixelSize: AppTheme.textSmall
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            DarkButton {
                objectName: "settings-dns-apply"
                text: qsTrId("settings_dns_apply")
                onClicked: vm.applyCustom()
            }
        }
    }

    RestartHint {
        width: parent.width
    }
}
