import QtQuick
import Talvik.Components
import Talvik.Main

// The circle's area: the connection circle at its left edge, vertically
// centred, with the diameter of the free height clamped to 180–290 pixels
// (and no wider than the area, so that at the smallest window it never
// slides under the features panel). A
// tap (or Enter/Space) on the circle connects while disconnected or failed;
// otherwise the circle takes no taps and shows the arrow cursor.
Item {
    id: area

    required property DashboardModel model
    readonly property real diameter: Math.min(Math.max(Math.min(height, width), 180), 290)
    readonly property alias catSlot: circle.catSlot

    ConnectionCircle {
        id: circle
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        diameter: area.diameter
        connected: area.model.status === DashboardModel.Connected

        Item {
            id: tapTarget
            objectName: "dashboard-circle"
            anchors.fill: parent
            activeFocusOnTab: area.model.circleTakesTaps

            // A button only while it connects; otherwise it shows the state.
            Accessible.role: area.model.circleTakesTaps ? Accessible.Button : Accessible.StaticText
            Accessible.name: area.model.title
            Accessible.description: area.model.circleTakesTaps ? area.model.buttonText : ""
            Accessible.focusable: area.model.circleTakesTaps
            Accessible.onPressAction: area.model.tapCircle()
            Keys.onReturnPressed: area.model.tapCircle()
            Keys.onEnterPressed: area.model.tapCircle()
            Keys.onSpacePressed: area.model.tapCircle()

            FocusRing {
                cornerRadius: tapTarget.width / 2
            }

            MouseArea {
                anchors.fill: parent
                enabled: area.model.circleTakesTaps
                cursorShape: Qt.PointingHandCursor
                onClicked: area.model.tapCircle()
            }
        }
    }
}
