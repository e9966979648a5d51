import QtQuick
import Qt5Compat.GraphicalEffects
import Talvik.Components

// The badge of every status but connected: a white disc with a light ring
// and a grey lock, on a soft shadow.
Item {
    id: badge

    property real size: 48

    width: size
    height: size

    RectangularGlow {
        anchors.fill: disc
        anchors.topMargin: 2
        glowRadius: badge.size * 0.12
        spread: 0.1
        color: Qt.rgba(0, 0, 0, 0.10)
        cornerRadius: disc.radius + glowRadius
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
