import QtQuick
import Talvik.Components

// A small 36 × 20 switch: the track in the accent colour when on, light grey
// when off, and a white 14-pixel knob sliding over 160 ms. It only shows the
// value; the row it sits in takes the taps.
Rectangle {
    id: track

    property bool on: false

    implicitWidth: 36
    implicitHeight: 20
    radius: height / 2
    color: on ? AppTheme.accent : AppTheme.switchOff

    Behavior on color {
        ColorAnimation {
            duration: 160
            easing.type: Easing.OutCubic
        }
    }

    Rectangle {
        x: track.on ? 19 : 3
        y: 3
        width: 14
        height: 14
        radius: height / 2
        color: AppTheme.switchKnob

        Behavior on x {
            NumberAnimation {
                duration: 160
                easing.type: Easing.OutCubic
            }
        }
    }
}
