import QtQuick
import Talvik.Components

// The amber notice that a change applies at the next connection.
Rectangle {
    implicitHeight: hint.implicitHeight + 24
    radius: AppTheme.cornerMedium
    color: AppTheme.noticeFill
    border.color: AppTheme.noticeBorder
    border.width: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: hint.text

    LineIcon {
        id: mark
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "info"
        size: AppTheme.settingsIconSize
        color: AppTheme.noticeText
    }
    Text {
        id: hint
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: qsTrId("settings_restart_hint")
        wrapMode: Text.WordWrap
        color: AppTheme.noticeText
        font.pixelSize: AppTheme.textNote
        Accessible.ignored: true
    }
}
