import QtQuick
import QtQuick.Shapes

// A stroked line icon of the settings panel, drawn on a 24-unit grid and
// scaled to `size`.
Item {
    id: icon

    // One of the names in `paths` below.
    property string name
    property real size: 18
    property color color: "black"
    property real strokeWidth: 2

    readonly property var paths: ({
            "openInNew": "M14 4 H20 V10 M20 4 L11 13 M18 14 V19 A1 1 0 0 1 17 20 H5 A1 1 0 0 1 4 19 V7 A1 1 0 0 1 5 6 H10",
            "logout": "M9 20 H5 A1 1 0 0 1 4 19 V5 A1 1 0 0 1 5 4 H9 M16 16 L20 12 L16 8 M20 12 H9",
            "info": "M12 3 A9 9 0 1 1 11.99 3 Z M12 11 V16.5 M12 7.5 H12.01",
            "folder": "M3.5 6.5 A1 1 0 0 1 4.5 5.5 H9.5 L11.5 7.5 H19.5 A1 1 0 0 1 20.5 8.5 V18 A1 1 0 0 1 19.5 19 H4.5 A1 1 0 0 1 3.5 18 Z",
            "bin": "M4 7 H20 M10 3.5 H14 M6.5 7 L7.5 20 H16.5 L17.5 7 M10 11 V16 M14 11 V16",
            "chevronDown": "M6 9 L12 15 L18 9",
            "close": "M7 7 L17 17 M17 7 L7 17",
            "globe": "M12 3 A9 9 0 1 1 11.99 3 Z M3 12 H21 M12 3 C8.5 6.5 8.5 17.5 12 21 M12 3 C15.5 6.5 15.5 17.5 12 21",
            "refresh": "M20 12 A8 8 0 1 1 17.66 6.34 M18 2.5 V6.5 H14",
            "update": "M12 4 V15 M7 10 L12 15 L17 10 M5 20 H19"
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
