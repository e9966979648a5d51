import QtQuick
import Talvik.Settings

// The Kill Switch page: one switch, the same flag as the features panel's.
Page {
    id: page

    title: qsTrId("settings_nav_kill_switch")
    description: qsTrId("settings_kill_switch_description")

    KillSwitchPageModel {
        id: vm
        Component.onCompleted: vm.load()
    }

    SettingToggle {
        objectName: "settings-killswitch-toggle"
        width: parent.width
        title: qsTrId("settings_kill_switch_enable")
        subtitle: qsTrId("settings_kill_switch_subtitle")
        known: vm.loaded
        checked: vm.enabled
        onToggled: on => vm.setEnabled(on)
    }
}
