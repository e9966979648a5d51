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
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 2
        width: badge.size * 1.24
        height: width
        radius: width / 2
        color: AppTheme.tint(AppTheme.shade, 0.04)
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 2
        width: badge.size * 1.12
        height: width
        radius: width / 2
        color: AppTheme.tint(AppTheme.shade, 0.06)
    }

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: AppTheme.switchKnob
        border.color: AppTheme.lockBadgeRing
        border.width: 3

        LineIcon {
            anchors.centerIn: parent
            size: badge.size * 0.5
            name: "lock"
            color: AppTheme.disconnected
        }
    }
}
