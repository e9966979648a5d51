import QtQuick
import QtQuick.Controls.Basic

// A 38 × 38 rounded icon button: accent-tinted while active, faintly shaded
// while hovered, pressed down to 92 %. Having no text, it needs a name for
// screen readers: `accessibleName`, which is the tooltip unless set. Enter,
// Return and Space press it; `active` is reported as its checked state when
// `checkable` is set.
Item {
    id: button

    property string icon
    property bool active: false
    property string tooltip
    property string accessibleName: tooltip
    property bool checkable: false
    signal tapped

    implicitWidth: 38
    implicitHeight: 38
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: enabled && visible
    Accessible.ignored: !visible
    Accessible.checkable: checkable
    Accessible.checked: checkable && active
    Accessible.onPressAction: if (enabled) tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onSpacePressed: tapped()

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.cornerMedium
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

    ToolTip {
        id: hint
        visible: button.tooltip !== "" && area.containsMouse
        text: button.tooltip
        delay: 400
        padding: 6
        contentItem: Text {
            text: hint.text
            textFormat: Text.PlainText
            color: AppTheme.tooltipText
            font.pixelSize: AppTheme.textSmall
        }
        background: Rectangle {
            color: AppTheme.tooltipFill
            radius: AppTheme.cornerSmall
        }
    }

    FocusRing {
        cornerRadius: AppTheme.cornerMedium
    }
}
