import QtQuick
import Talvik.Components

// The badge of every status but connected: a white disc with a light ring
// and a grey lock, on a soft shadow.
Item {
    id: badge

    property real size: 48

    width: size
    height: size

    // The soft shadow: two faint dark discs, a little lower than the badge.
    Repeater {
        model: [{"grow": 0.24, "alpha": 0.04}, {"grow": 0.12, "alpha": 0.06}]

        Rectangle {
            required property var modelData
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 2
            width: badge.size * (1 + modelData.grow)
            height: width
            radius: width / 2
            color: Qt.rgba(0, 0, 0, modelData.alpha)
        }
    }

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: "white"
        border.color: AppTheme.lockBadgeRing
        border.width: 3

        DashIcon {
            anchors.centerIn: parent
            size: badge.size * 0.5
            name: "lockClosed"
            color: AppTheme.disconnected
        }
    }
}
