import QtQuick
import Talvik.Settings

// The Preferences page: the language and the three launch switches.
Page {
    id: page

    title: qsTrId("settings_nav_preferences")

    PreferencesPageModel {
        id: vm
    }

    LanguageItem {
        width: parent.width
        preferences: vm
    }
    Divider {
        width: parent.width
    }
    SettingToggle {
        objectName: "settings-autostart"
        width: parent.width
        title: qsTrId("settings_launch_at_startup")
        subtitle: vm.launchSubtitle
        checked: vm.autoStart
        onToggled: on => vm.setAutoStart(on)
    }
    Divider {
        width: parent.width
    }
    SettingToggle {
        objectName: "settings-autoconnect"
        width: parent.width
        title: qsTrId("settings_auto_connect")
        subtitle: qsTrId("settings_auto_connect_subtitle")
        checked: vm.autoConnect
        onToggled: on => vm.setAutoConnect(on)
    }
    Divider {
        width: parent.width
    }
    SettingToggle {
        objectName: "settings-start-minimized"
        width: parent.width
        title: qsTrId("settings_start_minimized")
        subtitle: qsTrId("settings_start_minimized_subtitle")
        checked: vm.startMinimized
        onToggled: on => vm.setStartMinimized(on)
    }
}
