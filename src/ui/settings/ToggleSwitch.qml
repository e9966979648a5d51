import QtQuick
import Talvik.Components

// The drawing of a 48 × 28 switch in the primary colour. It takes no input:
// the row around it is the control.
Rectangle {
    property bool checked: false

    width: 48
    height: 28
    radius: height / 2
    color: checked ? AppTheme.primary : AppTheme.toggleTrackOff
    Accessible.ignored: true

    Behavior on color {
        ColorAnimation {
            duration: 120
        }
    }

    Rectangle {
        width: 22
        height: 22
        radius: height / 2
        y: 3
        x: parent.checked ? parent.width - width - 3 : 3
        color: AppTheme.switchKnob

        Behavior on x {
            NumberAnimation {
                duration: 120
            }
        }
    }
}
