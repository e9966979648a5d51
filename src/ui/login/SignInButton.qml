import QtQuick
import Talvik.Components

// The sign-in screen's main button. Not busy: a teal gradient with a teal
// shadow, the label and an arrow in white; it lifts by 2 pixels under the
// pointer and sinks by 1 while pressed, and acts when released over it. Busy:
// a flat grey face with a small white spinner and the busy label; presses do
// nothing.
Item {
    id: button

    property string label
    property string busyLabel
    property bool busy: false

    signal activated

    implicitHeight: 68

    readonly property real lift: busy ? 0 : area.pressed && area.containsMouse ? 1 : area.containsMouse ? -2 : 0

    // A soft teal shadow under the face: two widening translucent layers.
    Rectangle {
        visible: !button.busy
        x: -2
        y: 8 + button.lift
        width: button.width + 4
        height: button.height - 4
        radius: 24
        color: Qt.rgba(0.098, 0.827, 0.773, 0.08)
    }

    Rectangle {
        visible: !button.busy
        y: 5 + button.lift
        width: button.width
        height: button.height - 4
        radius: 22
        color: Qt.rgba(0.098, 0.827, 0.773, 0.14)
    }

    Rectangle {
        id: face
        width: parent.width
        height: parent.height
        y: button.lift
        radius: 22
        color: "#C3CAD3"
        gradient: button.busy ? null : teal

        Behavior on y {
            NumberAnimation { duration: 120 }
        }

        Gradient {
            id: teal
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "#19D3C5" }
            GradientStop { position: 1.0; color: "#3AA39D" }
        }

        Row {
            anchors.centerIn: parent
            spacing: 10

            Spinner {
                visible: button.busy
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                color: "white"
                strokeWidth: 2.5
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.busy ? button.busyLabel : button.label
                color: "white"
                font.pixelSize: 17
                font.weight: Font.Bold
            }

            LoginIcon {
                visible: !button.busy
                anchors.verticalCenter: parent.verticalCenter
                name: "arrowRight"
                size: 20
                strokeWidth: 2.4
                color: "white"
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: !button.busy
        cursorShape: button.busy ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
