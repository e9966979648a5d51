pragma ComponentBehavior: Bound

import QtQuick
import Talvik.Components

// Three bottom-aligned bars for a latency: three green below 80 ms, two amber
// below 150 ms, one red from 150 ms, none without a latency.
Item {
    id: bars

    // Milliseconds, or undefined.
    property var latency

    readonly property int lit: latency === undefined || latency === null ? 0
                                                                         : latency < 80 ? 3 : latency < 150 ? 2 : 1
    readonly property color litColor: lit === 3 ? AppTheme.fast : lit === 2 ? AppTheme.connecting : AppTheme.failure

    implicitWidth: 20
    implicitHeight: 16

    Row {
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: [5, 9, 13]
            Rectangle {
                required property int index
                required property int modelData
                anchors.bottom: parent.bottom
                width: 4
                height: modelData
                radius: width / 4
                color: index < bars.lit ? bars.litColor : AppTheme.tint(AppTheme.unlitBar, 0.25)

                Behavior on color {
                    ColorAnimation {
                        duration: 300
                    }
                }
            }
        }
    }
}
