import QtQuick
import Talvik.Components

// The offer of a newer version: a faint teal pill with the version, the
// "Update" action and a cross that dismisses it. Only the "Update" word
// starts the installation; the rest of the pill only reacts to hovering.
Rectangle {
    id: pill

    property var version
    readonly property bool hovered: area.containsMouse || action.hovered || closeArea.containsMouse
    signal updateClicked
    signal dismissClicked

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 28
    radius: height / 2
    color: AppTheme.tint(AppTheme.accent, hovered ? 0.14 : 0.10)
    border.width: 1
    border.color: AppTheme.tint(AppTheme.accent, 0.35)

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 0

        LineIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "update"
            size: 14
            color: AppTheme.accent
        }

        Item {
            width: 6
            height: 1
        }

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("update_pill_label") + (pill.version ? pill.version.latest : "")
            textFormat: Text.PlainText
            color: AppTheme.text
            font.pixelSize: AppTheme.textSmall
            font.weight: Font.DemiBold
        }

        Item {
            width: 8
            height: 1
        }

        LinkText {
            id: action
            objectName: "update-link"
            readonly property bool hovered: actionHover.hovered
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("update_pill_action")
            Accessible.description: label.text
            color: AppTheme.accent
            font.pixelSize: AppTheme.textSmall
            font.weight: Font.Bold
            font.underline: false
            onActivated: pill.updateClicked()

            HoverHandler {
                id: actionHover
            }
        }

        Item {
            width: 8
            height: 1
        }

        Item {
            id: dismiss
            objectName: "update-dismiss"
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14

            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTrId("update_pill_dismiss")
            Accessible.focusable: visible
            Accessible.onPressAction: pill.dismissClicked()
            Keys.onReturnPressed: pill.dismissClicked()
            Keys.onEnterPressed: pill.dismissClicked()
            Keys.onSpacePressed: pill.dismissClicked()

            LineIcon {
                anchors.centerIn: parent
                name: "cross"
                size: 14
                color: closeArea.containsMouse ? AppTheme.text : AppTheme.textSecondary
            }

            MouseArea {
                id: closeArea
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: pill.dismissClicked()
            }

            FocusRing {
                cornerRadius: parent.height / 2
            }
        }
    }
}
