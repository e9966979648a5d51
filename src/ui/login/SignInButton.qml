import QtQuick
import Talvik.Components

// The sign-in screen's main button. Not busy: a teal gradient with a teal
// shadow, the label and an arrow in white; it lifts by 2 pixels under the
// pointer and sinks by 1 while pressed, and acts when released over it. Busy:
// a flat grey face with a small white spinner and the busy label; presses do
// nothing. A screen reader finds it as a button named by the label it shows
// (the busy label while busy); Enter, Return and Space press it.
Item {
    id: button

    property string label
    property string busyLabel
    property bool busy: false

    signal activated

    function activate() {
        if (!busy)
            activated();
    }

    implicitHeight: AppTheme.signInButtonHeight

    readonly property real lift: busy ? 0 : area.pressed && area.containsMouse ? 1 : area.containsMouse ? -2 : 0

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: busy ? busyLabel : label
    Accessible.focusable: visible
    Accessible.onPressAction: activate()
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Keys.onSpacePressed: activate()

    // A soft teal shadow under the face: two widening translucent layers.
    Rectangle {
        visible: !button.busy
        x: -2
        y: 8 + button.lift
        width: button.width + 4
        height: button.height - 4
        radius: AppTheme.signInButtonRadius + 2
        color: AppTheme.tint(AppTheme.accent, 0.08)
    }

    Rectangle {
        visible: !button.busy
        y: 5 + button.lift
        width: button.width
        height: button.height - 4
        radius: AppTheme.signInButtonRadius
        color: AppTheme.tint(AppTheme.accent, 0.14)
    }

    Rectangle {
        id: face
        width: parent.width
        height: parent.height
        y: button.lift
        radius: AppTheme.signInButtonRadius
        color: AppTheme.signInButtonBusy
        gradient: button.busy ? null : teal

        Behavior on y {
            NumberAnimation { duration: 120 }
        }

        Gradient {
            id: teal
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: AppTheme.accent }
            GradientStop { position: 1.0; color: AppTheme.signInButtonEnd }
        }

        Row {
            anchors.centerIn: parent
            spacing: 10

            Spinner {
                visible: button.busy
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                color: AppTheme.textOnPrimary
                strokeWidth: 2.5
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.busy ? button.busyLabel : button.label
                color: AppTheme.textOnPrimary
                font.pixelSize: AppTheme.textButton
                font.weight: Font.Bold
                Accessible.ignored: true
            }

            LineIcon {
                visible: !button.busy
                anchors.verticalCenter: parent.verticalCenter
                name: "arrowRight"
                size: 20
                strokeWidth: 2.4
                color: AppTheme.textOnPrimary
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: !button.busy
        cursorShape: button.busy ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: button.activate()
    }

    FocusRing {
        anchors.fill: face
        cornerRadius: AppTheme.signInButtonRadius
    }
}
