import QtQuick
import QtQuick.Shapes

// A stroked line icon of the sign-in screen, drawn on a 24-unit grid and
// scaled to `size`.
Item {
    id: icon

    // One of: shieldCheck, lock, at, dots, clipboard, errorCircle, arrowRight,
    // check, circle.
    property string name
    property real size: 24
    property color color: "black"
    property real strokeWidth: 2

    readonly property var paths: ({
            "shieldCheck": "M12 2.5 L19.5 5.5 V11.5 C19.5 16.2 16.4 19.8 12 21.5 C7.6 19.8 4.5 16.2 4.5 11.5 V5.5 Z M8.8 12 L11 14.2 L15.4 9.8",
            "lock": "M6 11 H18 V20.5 H6 Z M8.5 11 V8 A3.5 3.5 0 0 1 15.5 8 V11",
            "at": "M15.5 12 A3.5 3.5 0 1 1 15.49 11.9 M15.5 9 V13.2 A2.3 2.3 0 0 0 20.5 13.2 V12 A8.5 8.5 0 1 0 17 18.8",
            "dots": "M6 12 H6.01 M12 12 H12.01 M18 12 H18.01",
            "clipboard": "M9 3.5 H15 V6.5 H9 Z M9 5 H7 A1 1 0 0 0 6 6 V20 A1 1 0 0 0 7 21 H17 A1 1 0 0 0 18 20 V6 A1 1 0 0 0 17 5 H15",
            "errorCircle": "M12 3 A9 9 0 1 1 11.99 3 Z M12 7.5 V13 M12 16.5 H12.01",
            "arrowRight": "M5 12 H19 M13 6 L19 12 L13 18",
            "check": "M5.5 12.5 L10 17 L18.5 8",
            "circle": "M12 3 A9 9 0 1 1 11.99 3 Z"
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
