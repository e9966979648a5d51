import QtQuick
import Talvik.Components
import Talvik.Settings

// The Logging page: the log switch, the folder's path, and the buttons that
// open and empty the folder, with their status text.
Page {
    id: page

    title: qsTrId("settings_nav_logging")
    description: qsTrId("settings_logging_description")

    LoggingPageModel {
        id: vm
    }

    SettingToggle {
        objectName: "settings-logging-toggle"
        width: parent.width
        title: qsTrId("settings_logging_save")
        checked: vm.loggingEnabled
        onToggled: on => vm.setLoggingEnabled(on)
    }

    Text {
        objectName: "logFolderPath"
        width: parent.width
        text: vm.folder
        wrapMode: Text.WrapAnywhere
        color: AppTheme.textSecondary
        font.pixelSize: AppTheme.textSmall
    }

    Row {
        spacing: 12
        topPadding: 4

        OutlinedButton {
            objectName: "settings-logs-open"
            implicitHeight: 42
            text: qsTrId("settings_logging_open_folder")
            leading: LineIcon {
                name: "folder"
                size: AppTheme.settingsIconSize
                color: AppTheme.primary
            }
            onClicked: vm.openFolder()
        }
        OutlinedButton {
            objectName: "settings-logs-clear"
            implicitHeight: 42
            tone: AppTheme.error
            text: qsTrId("settings_logging_clear")
            leading: LineIcon {
                name: "bin"
                size: AppTheme.settingsIconSize
                color: AppTheme.error
            }
            onClicked: vm.clearLogs()
        }
    }

    Text {
        objectName: "logStatus"
        width: parent.width
        visible: vm.status.length > 0
        text: vm.status
        color: AppTheme.textSecondary
        font.pixelSize: AppTheme.textSmall
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
