import QtQuick
import QtQuick.Controls.Basic

// A 38 × 38 rounded icon button: accent-tinted while active, faintly shaded
// while hovered, pressed down to 92 %. Its tooltip, when given, is also its
// name for screen readers.
Item {
    id: button

    property string icon
    property bool active: false
    property string tooltip
    property string accessibleName: tooltip
    signal tapped

    implicitWidth: 38
    implicitHeight: 38
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onSpacePressed: tapped()

    Rectangle {
        anchors.fill: parent
        radius: 10
        scale: area.pressed ? 0.92 : 1
        color: button.active ? AppTheme.tint(AppTheme.accent, 0.12)
                             : area.containsMouse ? AppTheme.tint(AppTheme.ink, 0.05) : "transparent"

        Behavior on scale {
            NumberAnimation {
                duration: 100
            }
        }

        LineIcon {
            anchors.centerIn: parent
            name: button.icon
            size: 20
            color: button.active ? AppTheme.accent : AppTheme.disconnected
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tapped()
    }

    ToolTip.visible: tooltip !== "" && area.containsMouse
    ToolTip.text: tooltip
    ToolTip.delay: 400

    FocusRing {
        cornerRadius: 10
    }
}
