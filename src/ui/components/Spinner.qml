import QtQuick
import QtQuick.Shapes
import Talvik.Components

// A small circular progress indicator: a three-quarter arc that turns.
Item {
    id: spinner

    // The window is shown and not minimised: the looping animations run only then.
    readonly property bool onScreen: WindowActivity.shown

    property color color: AppTheme.primary
    property real strokeWidth: 2.5
    property bool running: visible

    implicitWidth: 32
    implicitHeight: 32

    SmoothShape {
        id: arc
        anchors.fill: parent

        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: spinner.width / 2
                centerY: spinner.height / 2
                radiusX: (spinner.width - spinner.strokeWidth) / 2
                radiusY: (spinner.height - spinner.strokeWidth) / 2
                startAngle: -90
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.running && spinner.onScreen
        }
    }
}
