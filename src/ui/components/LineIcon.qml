import QtQuick
import QtQuick.Shapes

// A stroked line icon drawn on a 24-unit grid and scaled to `size`. The
// shapes are this product's own: window buttons, update and refresh arrows,
// a check in a circle, the shield of the product mark, the main window's
// rail, header and status symbols, the dashboard's locks, traffic arrows,
// quality and feature symbols, the settings panel's symbols, and the sign-in
// screen's symbols. An icon says nothing to a screen reader: the control
// around it is named.
Item {
    id: icon

    // One of the names in `paths` below.
    property string name
    property real size: 24
    property color color: AppTheme.text
    property real strokeWidth: 2
    // Filled with the colour as well as stroked (the favourite star).
    property bool filled: false

    readonly property var paths: ({
            "dash": "M5 12 H19",
            "square": "M6 6 H18 V18 H6 Z",
            "cross": "M6 6 L18 18 M18 6 L6 18",
            "update": "M12 4 V15 M7 10 L12 15 L17 10 M5 20 H19",
            "refresh": "M20 12 A8 8 0 1 1 17.66 6.34 M18 2.5 V6.5 H14",
            "checkCircle": "M12 3 A9 9 0 1 1 11.99 3 Z M8 12.5 L11 15.5 L16.5 9.5",
            "shield": "M12 2.5 L19.5 5.5 V11.5 C19.5 16.2 16.4 19.8 12 21.5 C7.6 19.8 4.5 16.2 4.5 11.5 V5.5 Z",
            "globe": "M12 3 A9 9 0 1 1 11.99 3 Z M3 12 H21 M12 3 C8.5 6.5 8.5 17.5 12 21 M12 3 C15.5 6.5 15.5 17.5 12 21",
            "star": "M12 3.5 L14.6 8.9 L20.5 9.6 L16.1 13.6 L17.3 19.5 L12 16.6 L6.7 19.5 L7.9 13.6 L3.5 9.6 L9.4 8.9 Z",
            "gear": "M12 9 A3 3 0 1 1 11.99 9 Z M12 5.5 A6.5 6.5 0 1 1 11.99 5.5 Z M12 2.5 V5.5 M12 18.5 V21.5 M2.5 12 H5.5 M18.5 12 H21.5 M5.3 5.3 L7.4 7.4 M16.6 16.6 L18.7 18.7 M5.3 18.7 L7.4 16.6 M16.6 7.4 L18.7 5.3",
            "search": "M10.5 4 A6.5 6.5 0 1 1 10.49 4 Z M15.3 15.3 L20 20",
            "swapVertical": "M8 4 V20 M4 8 L8 4 L12 8 M16 20 V4 M12 16 L16 20 L20 16",
            "tune": "M4 7 H13 M17 7 H20 M15 4.5 V9.5 M4 17 H7 M11 17 H20 M9 14.5 V19.5",
            "lightning": "M13 2.5 L5 13.5 H11.5 L10.5 21.5 L19 10 H12.5 Z",
            "wifiOff": "M2.5 8.5 C7.5 4 16.5 4 21.5 8.5 M5.5 12 C9 9 15 9 18.5 12 M8.5 15.5 C10.5 14 13.5 14 15.5 15.5 M12 19 H12.01 M3.5 3.5 L20.5 20.5",
            "check": "M5 12.5 L10 17.5 L19 7.5",
            "circle": "M12 4 A8 8 0 1 1 11.99 4 Z",
            "shieldCheck": "M12 2.5 L19.5 5.5 V11.5 C19.5 16.2 16.4 19.8 12 21.5 C7.6 19.8 4.5 16.2 4.5 11.5 V5.5 Z M8.8 12 L11 14.2 L15.4 9.8",
            "lock": "M6 11 H18 V20.5 H6 Z M8.5 11 V8 A3.5 3.5 0 0 1 15.5 8 V11",
            "at": "M15.5 12 A3.5 3.5 0 1 1 15.49 11.9 M15.5 9 V13.2 A2.3 2.3 0 0 0 20.5 13.2 V12 A8.5 8.5 0 1 0 17 18.8",
            "dots": "M6 12 H6.01 M12 12 H12.01 M18 12 H18.01",
            "clipboard": "M9 3.5 H15 V6.5 H9 Z M9 5 H7 A1 1 0 0 0 6 6 V20 A1 1 0 0 0 7 21 H17 A1 1 0 0 0 18 20 V6 A1 1 0 0 0 17 5 H15",
            "errorCircle": "M12 3 A9 9 0 1 1 11.99 3 Z M12 7.5 V13 M12 16.5 H12.01",
            "arrowRight": "M5 12 H19 M13 6 L19 12 L13 18",
            "arrowDown": "M12 4 V20 M6 14 L12 20 L18 14",
            "arrowUp": "M12 20 V4 M6 10 L12 4 L18 10",
            "lockOpen": "M6 11 H18 V20.5 H6 Z M8.5 11 V8 A3.5 3.5 0 0 1 15.3 6.8",
            "lockClock": "M4 11 H14 V20 H4 Z M6.5 11 V8 A2.5 2.5 0 0 1 11.5 8 V11 "
                         + "M18 12 A4 4 0 1 1 17.99 12 Z M18 14 V16 H19.5",
            "timer": "M12 5.5 A7.5 7.5 0 1 1 11.99 5.5 Z M12 9.5 V13 L14.5 14.5 M9.5 2.5 H14.5",
            "signal1": "M6 19 V15",
            "signal2": "M6 19 V15 M12 19 V10",
            "signal3": "M6 19 V15 M12 19 V10 M18 19 V5",
            "cycle": "M19.5 12 A7.5 7.5 0 0 1 6.2 16.8 M4.5 12 A7.5 7.5 0 0 1 17.8 7.2 "
                     + "M18 3 V7.2 H13.8 M6 21 V16.8 H10.2",
            "fork": "M12 21 V13 L6 7 M12 13 L18 7 M6 4 V7.5 H9.5 M18 4 V7.5 H14.5",
            "openInNew": "M14 4 H20 V10 M20 4 L11 13 M18 14 V19 A1 1 0 0 1 17 20 H5 A1 1 0 0 1 4 19 V7 A1 1 0 0 1 5 6 H10",
            "logout": "M9 20 H5 A1 1 0 0 1 4 19 V5 A1 1 0 0 1 5 4 H9 M16 16 L20 12 L16 8 M20 12 H9",
            "info": "M12 3 A9 9 0 1 1 11.99 3 Z M12 11 V16.5 M12 7.5 H12.01",
            "folder": "M3.5 6.5 A1 1 0 0 1 4.5 5.5 H9.5 L11.5 7.5 H19.5 A1 1 0 0 1 20.5 8.5 V18 A1 1 0 0 1 19.5 19 H4.5 A1 1 0 0 1 3.5 18 Z",
            "bin": "M4 7 H20 M10 3.5 H14 M6.5 7 L7.5 20 H16.5 L17.5 7 M10 11 V16 M14 11 V16",
            "chevronDown": "M6 9 L12 15 L18 9"
        })

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    SmoothShape {
        width: 24
        height: 24
        scale: icon.size / 24
        transformOrigin: Item.TopLeft
        layer.smooth: true

        ShapePath {
            strokeColor: icon.color
            strokeWidth: icon.strokeWidth
            fillColor: icon.filled ? icon.color : "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin

            PathSvg {
                path: icon.paths[icon.name] || ""
            }
        }
    }
}
