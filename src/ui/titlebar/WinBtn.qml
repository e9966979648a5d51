import QtQuick
import Talvik.Components

// A window button of the drawn title bar. Hovered, the close button turns red
// with a white icon; the others get a faint dark face. Being icon-only, it
// is named for screen readers by `accessibleName`; Enter, Return and Space
// press it.
Rectangle {
    id: button

    property string icon
    property bool isClose: false
    property string accessibleName
    readonly property bool hovered: area.containsMouse
    signal clicked

    width: AppTheme.windowButtonWidth
    height: AppTheme.windowButtonHeight
    color: !hovered ? "transparent" : isClose ? AppTheme.closeButtonHover : AppTheme.windowButtonHover

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: enabled && visible
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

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
        color: button.hovered && button.isClose ? AppTheme.textOnError : AppTheme.windowButtonIcon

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

    FocusRing {
        anchors.margins: AppTheme.focusRingGap
        cornerRadius: AppTheme.cornerTiny
    }
}
