import QtQuick
import Talvik.Components

// The connected badge: an accent disc with a white ring and a white check
// mark, glowing softly.
Item {
    id: badge

    property real size: 48

    width: size
    height: size

    // The soft glow: two faint accent discs behind the badge.
    Rectangle {
        anchors.centerIn: parent
        width: badge.size * 1.36
        height: width
        radius: width / 2
        color: AppTheme.tint(AppTheme.accent, 0.10)
    }

    Rectangle {
        anchors.centerIn: parent
        width: badge.size * 1.18
        height: width
        radius: width / 2
        color: AppTheme.tint(AppTheme.accent, 0.18)
    }

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        border.color: AppTheme.switchKnob
        border.width: 3
        gradient: Gradient {
            GradientStop {
                position: 0
                color: AppTheme.checkBadgeTop
            }
            GradientStop {
                position: 1
                color: AppTheme.checkBadgeBottom
            }
        }

        LineIcon {
            anchors.centerIn: parent
            size: badge.size * 0.55
            name: "check"
            color: AppTheme.textOnPrimary
            strokeWidth: 3
        }
    }
}
