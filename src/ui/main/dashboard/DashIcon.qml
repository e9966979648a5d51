import QtQuick
import QtQuick.Shapes

// A stroked line icon of the dashboard, drawn on a 24-unit grid and scaled to
// `size`: locks, traffic arrows, the quality verdicts' signs and the
// features' symbols.
Item {
    id: icon

    // One of: lockClosed, lockOpen, lockClock, check, arrowDown, arrowUp,
    // wifiOff, timer, signal1, signal2, signal3, shield, cycle, fork.
    property string name
    property real size: 24
    property color color: "black"
    property real strokeWidth: 2

    readonly property var paths: ({
            "lockClosed": "M6 11 H18 V20.5 H6 Z M8.5 11 V8 A3.5 3.5 0 0 1 15.5 8 V11",
            "lockOpen": "M6 11 H18 V20.5 H6 Z M8.5 11 V8 A3.5 3.5 0 0 1 15.3 6.8",
            "lockClock": "M4 11 H14 V20 H4 Z M6.5 11 V8 A2.5 2.5 0 0 1 11.5 8 V11 "
                         + "M18 12 A4 4 0 1 1 17.99 12 Z M18 14 V16 H19.5",
            "check": "M5 12.5 L10 17.5 L19 7",
            "arrowDown": "M12 4 V20 M6 14 L12 20 L18 14",
            "arrowUp": "M12 20 V4 M6 10 L12 4 L18 10",
            "wifiOff": "M2.5 9 A14 14 0 0 1 21.5 9 M5.5 12.5 A9.5 9.5 0 0 1 18.5 12.5 "
                       + "M9 16 A4.5 4.5 0 0 1 15 16 M12 19.5 H12.01 M3 3 L21 21",
            "timer": "M12 5.5 A7.5 7.5 0 1 1 11.99 5.5 Z M12 9.5 V13 L14.5 14.5 M9.5 2.5 H14.5",
            "signal1": "M6 19 V15",
            "signal2": "M6 19 V15 M12 19 V10",
            "signal3": "M6 19 V15 M12 19 V10 M18 19 V5",
            "shield": "M12 2.5 L19.5 5.5 V11.5 C19.5 16.2 16.4 19.8 12 21.5 C7.6 19.8 4.5 16.2 4.5 11.5 V5.5 Z",
            "cycle": "M19.5 12 A7.5 7.5 0 0 1 6.2 16.8 M4.5 12 A7.5 7.5 0 0 1 17.8 7.2 "
                     + "M18 3 V7.2 H13.8 M6 21 V16.8 H10.2",
            "fork": "M12 21 V13 L6 7 M12 13 L18 7 M6 4 V7.5 H9.5 M18 4 V7.5 H14.5"
        })

    implicitWidth: size
    implicitHeight: size

    Shape {
        width: 24
        height: 24
        scale: icon.size / 24
        transformOrigin: Item.TopLeft
        antialiasing: true
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        ShapePath {
            strokeColor: icon.color
            strokeWidth: icon.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin

            PathSvg {
                path: icon.paths[icon.name] || ""
            }
        }
    }
}
