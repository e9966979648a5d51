import QtQuick
import Talvik.Components

// The offer of a newer version: a faint teal pill with the version, the
// "Update" action and a cross that dismisses it.
Rectangle {
    id: pill

    property var version
    readonly property bool hovered: area.containsMouse || closeArea.containsMouse
    readonly property color teal: "#19D3C5"
    signal updateClicked
    signal dismissClicked

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 28
    radius: height / 2
    color: Qt.rgba(teal.r, teal.g, teal.b, hovered ? 0.14 : 0.10)
    border.width: 1
    border.color: Qt.rgba(teal.r, teal.g, teal.b, 0.35)

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.updateClicked()
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 0

        LineIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "update"
            size: 14
            color: pill.teal
        }

        Item {
            width: 6
            height: 1
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("update_pill_label") + (pill.version ? pill.version.latest : "")
            color: AppTheme.text
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }

        Item {
            width: 8
            height: 1
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("update_pill_action")
            color: pill.teal
            font.pixelSize: 12
            font.weight: Font.Bold
        }

        Item {
            width: 8
            height: 1
        }

        LineIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "cross"
            size: 14
            color: closeArea.containsMouse ? AppTheme.text : AppTheme.textSecondary

            MouseArea {
                id: closeArea
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: pill.dismissClicked()
            }
        }
    }
}
