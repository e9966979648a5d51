import QtQuick
import Talvik.Components

// The fastest-region shortcut: a lightning badge, the heading with its AUTO
// tag, the region and its server count, and the latency.
Item {
    id: tile

    property string detail
    property string latencyText
    property var latency
    property string accessibleName
    signal tapped

    implicitHeight: 68
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onSpacePressed: tapped()

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.cornerXLarge
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: AppTheme.tint(AppTheme.accent, area.containsMouse ? 0.2 : 0.12)
            }
            GradientStop {
                position: 1
                color: AppTheme.tint(AppTheme.accentLight, area.containsMouse ? 0.1 : 0.04)
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tapped()
    }

    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: height / 2
        color: AppTheme.accent

        LineIcon {
            anchors.centerIn: parent
            name: "lightning"
            size: 18
            color: AppTheme.textOnPrimary
            filled: true
        }
    }

    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Row {
            spacing: 6
            Text {
                Accessible.ignored: true
                text: qsTrId("regions_fastest_title")
                color: AppTheme.text
                font.pixelSize: AppTheme.textBodyLarge
                font.weight: Font.Bold
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: tag.implicitWidth + 10
                height: 16
                radius: height / 2
                color: AppTheme.tint(AppTheme.accent, 0.15)
                Text {
                    id: tag
                    Accessible.ignored: true
                    anchors.centerIn: parent
                    text: qsTrId("regions_fastest_tag")
                    color: AppTheme.accent
                    font.pixelSize: AppTheme.textTiny
                    font.weight: Font.ExtraBold
                }
            }
        }
        Text {
            Accessible.ignored: true
            width: parent.width
            text: tile.detail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.textSecondary
            font.pixelSize: AppTheme.textSmall
        }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            Accessible.ignored: true
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.latencyText !== ""
            text: tile.latencyText
            color: AppTheme.accent
            font.pixelSize: AppTheme.textSmall
            font.weight: Font.Bold
        }
        SignalBars {
            anchors.verticalCenter: parent.verticalCenter
            latency: tile.latency
        }
    }

    FocusRing {
        cornerRadius: AppTheme.cornerXLarge
    }
}
