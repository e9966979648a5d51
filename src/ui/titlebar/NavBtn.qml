import QtQuick
import Talvik.Components

// A button of the navigation rail: a rounded square with an icon, dark when
// selected, faintly shaded while hovered.
Item {
    id: button

    property string icon
    property bool selected: false
    signal clicked

    implicitWidth: 55 + 2 * 14
    implicitHeight: 55

    Rectangle {
        anchors.centerIn: parent
        width: 55
        height: 55
        radius: 14
        color: button.selected ? "#0F172A" : area.containsMouse ? Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.04)
                                                                  : "transparent"

        Behavior on color {
            ColorAnimation {
                duration: 160
            }
        }

        LineIcon {
            anchors.centerIn: parent
            name: button.icon
            size: 25
            color: button.selected ? "white" : "#98A2B3"

            Behavior on color {
                ColorAnimation {
                    duration: 160
                }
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
