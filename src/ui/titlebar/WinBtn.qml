import QtQuick
import Talvik.Components

// A window button of the drawn title bar. Hovered, the close button turns red
// with a white icon; the others get a faint dark face.
Rectangle {
    id: button

    property string icon
    property bool isClose: false
    readonly property bool hovered: area.containsMouse
    signal clicked

    width: 48
    height: 36
    color: !hovered ? "transparent" : isClose ? "#C42B1C" : Qt.rgba(0, 0, 0, 0.10)

    Behavior on color {
        ColorAnimation {
            duration: 100
        }
    }

    LineIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 22
        strokeWidth: 1.5
        color: button.hovered && button.isClose ? "white" : "#A0A0A0"

        Behavior on color {
            ColorAnimation {
                duration: 100
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
