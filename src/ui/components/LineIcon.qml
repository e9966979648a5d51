import QtQuick
import QtQuick.Shapes

// A stroked line icon drawn on a 24-unit grid and scaled to `size`. The
// shapes are this product's own: window buttons, update and refresh arrows,
// a check in a circle and the shield of the product mark.
Item {
    id: icon

    // One of: dash, square, cross, update, refresh, checkCircle, shield.
    property string name
    property real size: 24
    property color color: "black"
    property real strokeWidth: 2

    readonly property var paths: ({
            "dash": "M5 12 H19",
            "square": "M6 6 H18 V18 H6 Z",
            "cross": "M6 6 L18 18 M18 6 L6 18",
            "update": "M12 4 V15 M7 10 L12 15 L17 10 M5 20 H19",
            "refresh": "M20 12 A8 8 0 1 1 17.66 6.34 M18 2.5 V6.5 H14",
            "checkCircle": "M12 3 A9 9 0 1 1 11.99 3 Z M8 12.5 L11 15.5 L16.5 9.5",
            "shield": "M12 2.5 L19.5 5.5 V11.5 C19.5 16.2 16.4 19.8 12 21.5 C7.6 19.8 4.5 16.2 4.5 11.5 V5.5 Z"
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
