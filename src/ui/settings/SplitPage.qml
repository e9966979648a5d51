pragma ComponentBehavior: Bound

import QtQuick
import Talvik.Components
import Talvik.Settings

// The split-tunnelling page: the three mode cards; outside the all-traffic
// mode, the network list as chips, the add row and the presets.
Page {
    id: page

    title: qsTrId("settings_nav_split")
    description: qsTrId("settings_split_description")
    loading: !vm.loaded

    SplitPageModel {
        id: vm
        Component.onCompleted: vm.load()
    }

    ChoiceCard {
        objectName: "settings-split-all"
        width: parent.width
        title: qsTrId("settings_split_all_title")
        subtitle: qsTrId("settings_split_all_subtitle")
        selected: vm.mode === 0
        onClicked: vm.setMode(0)
    }
    ChoiceCard {
        objectName: "settings-split-include"
        width: parent.width
        title: qsTrId("settings_split_include_title")
        subtitle: qsTrId("settings_split_include_subtitle")
        selected: vm.mode === 1
        onClicked: vm.setMode(1)
    }
    ChoiceCard {
        objectName: "settings-split-exclude"
        width: parent.width
        title: qsTrId("settings_split_exclude_title")
        subtitle: qsTrId("settings_split_exclude_subtitle")
        selected: vm.mode === 2
        onClicked: vm.setMode(2)
    }

    Column {
        width: parent.width
        visible: vm.mode !== 0
        height: vm.mode !== 0 ? implicitHeight : 0
        topPadding: 8
        spacing: 12

        Heading {
            text: qsTrId("settings_split_list_heading")
        }

        Flow {
            width: parent.width
            spacing: 8
            visible: vm.subnets.length > 0

            Repeater {
                model: vm.subnets

                Chip {
                    required property string modelData
                    text: modelData
                    onRemove: vm.removeSubnet(modelData)
                }
            }
        }

        Text {
            width: parent.width
            visible: vm.subnets.length === 0
            text: qsTrId("settings_split_empty")
            wrapMode: Text.WordWrap
            color: AppTheme.textSecondary
            font.pixelSize: AppTheme.textNote
        }

        Row {
            width: parent.width
            spacing: 10

            Column {
                width: parent.width - addButton.width - (clearButton.visible ? clearButton.width + 10 : 0) - 10
                spacing: 6

                AppTextField {
                    objectName: "settings-split-field"
                    width: parent.width
                    label: qsTrId("settings_split_field_hint")
                    Accessible.name: qsTrId("settings_split_field_hint")
                    text: vm.fieldText
                    error: vm.fieldError.length > 0
                    font.family: AppTheme.monospaceFamily
                    onTextEdited: vm.fieldText = text
                    onAccepted: vm.addSubnet()
                }
                Text {
                    width: parent.width
                    visible: vm.fieldError.length > 0
                    text: vm.fieldError
                    color: AppTheme.error
                    font.pixelSize: AppTheme.textSmall
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }

            DarkButton {
                id: addButton
                objectName: "settings-split-add"
                text: qsTrId("settings_split_add")
                onClicked: vm.addSubnet()
            }

            IconBtn {
                id: clearButton
                objectName: "settings-split-clear"
                visible: vm.subnets.length > 0
                width: 44
                height: 44
                tooltip: qsTrId("settings_split_clear")
                Accessible.name: qsTrId("settings_split_clear")
                onTapped: vm.clear()

                LineIcon {
                    anchors.centerIn: parent
                    name: "bin"
                    size: 20
                    color: AppTheme.error
                }
            }
        }

        Heading {
            topPadding: 8
            text: qsTrId("settings_split_presets")
        }

        Repeater {
            model: vm.presets

            Rectangle {
                id: preset

                required property var modelData
                required property int index

                width: parent.width
                height: 72
                radius: AppTheme.cornerLarge
                color: AppTheme.cardFill
                border.color: AppTheme.border

                Column {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.right: presetAdd.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        text: preset.modelData.name
                        color: AppTheme.text
                        font.pixelSize: AppTheme.textBodyLarge
                        font.weight: Font.Bold
                    }
                    Text {
                        width: parent.width
                        text: preset.modelData.description
                        elide: Text.ElideRight
                        color: AppTheme.textSecondary
                        font.pixelSize: AppTheme.textNote
                    }
                }

                OutlinedButton {
                    id: presetAdd
                    objectName: "settings-split-preset-" + preset.index
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    implicitHeight: 38
                    text: qsTrId("settings_split_add")
                    Accessible.name: qsTrId("settings_split_add") + ": " + preset.modelData.name
                    onClicked: vm.applyPreset(preset.index)
                }
            }
        }
    }

    RestartHint {
        width: parent.width
    }
}
