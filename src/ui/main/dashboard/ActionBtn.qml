import QtQuick
import Talvik.Components

// The status bar's button: a 207 × 49 pill with a bold label. The primary
// face is the accent gradient with white text and an accent glow while
// hovered; the danger face is red text on a pale red fill.
Item {
    id: button

    property string text
    property bool danger: false
    signal activated

    implicitWidth: 207
    implicitHeight: 49
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: button.activated()
    Keys.onReturnPressed: button.activated()
    Keys.onEnterPressed: button.activated()
    Keys.onSpacePressed: button.activated()

    // The hover glow: two faint accent pills around the face.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -8
        anchors.topMargin: -5
        anchors.bottomMargin: -11
        radius: height / 2
        visible: !button.danger && area.containsMouse
        color: AppTheme.tint(AppTheme.accent, 0.10)
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        anchors.topMargin: -1
        anchors.bottomMargin: -7
        radius: height / 2
        visible: !button.danger && area.containsMouse
        color: AppTheme.tint(AppTheme.accent, 0.18)
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: height / 2
        scale: area.pressed ? 0.97 : 1
        color: button.danger ? (area.containsMouse ? AppTheme.dangerFillHover : AppTheme.dangerFill)
                             : AppTheme.accent
        gradient: button.danger ? null : accentGradient

        Gradient {
            id: accentGradient
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: AppTheme.accent
            }
            GradientStop {
                position: 1
                color: AppTheme.accentLight
            }
        }

        Text {
            anchors.centerIn: parent
            text: button.text
            color: button.danger ? AppTheme.failure : AppTheme.textOnPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.textLead
            font.bold: true
            Accessible.ignored: true
        }

        FocusRing {
            cornerRadius: face.radius
            visible: button.activeFocus
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
