import QtQuick
import Talvik.Components

// A button of the navigation rail: a rounded square with an icon, dark when
// selected, faintly shaded while hovered.
Item {
    id: button

    property string icon
    property bool selected: false
    // What a screen reader says for the button.
    property string accessibleName
    signal clicked

    implicitWidth: 55 + 2 * 14
    implicitHeight: 55
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

    Rectangle {
        anchors.centerIn: parent
        width: 55
        height: 55
        radius: AppTheme.cornerXLarge
        color: button.selected ? AppTheme.ink : area.containsMouse ? AppTheme.tint(AppTheme.ink, 0.04)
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
            color: button.selected ? AppTheme.textOnPrimary : AppTheme.railIcon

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

    FocusRing {
        anchors.fill: undefined
        anchors.centerIn: parent
        width: 55 + 6
        height: 55 + 6
        cornerRadius: AppTheme.cornerXLarge
    }
}
