import QtQuick
import Talvik.Components

// The favourite star of a region row: filled amber for a favourite, a grey
// outline otherwise; it grows a little while hovered.
Item {
    id: star

    property bool favourite: false
    signal tapped

    implicitWidth: 32
    implicitHeight: 32
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: favourite ? qsTrId("regions_remove_favourite") : qsTrId("regions_add_favourite")
    Accessible.checkable: true
    Accessible.checked: favourite
    Accessible.onPressAction: tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onSpacePressed: tapped()

    LineIcon {
        anchors.centerIn: parent
        name: "star"
        size: 20
        strokeWidth: 1.8
        filled: star.favourite
        color: star.favourite ? AppTheme.favourite : AppTheme.unlitBar
        scale: area.containsMouse ? 1.1 : 1

        Behavior on scale {
            NumberAnimation {
                duration: 120
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: star.tapped()
    }

    FocusRing {
        cornerRadius: AppTheme.cornerSmall
    }
}
