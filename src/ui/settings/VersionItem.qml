import QtQuick

// The application's version.
InfoItem {
    label: qsTrId("settings_version")
}
