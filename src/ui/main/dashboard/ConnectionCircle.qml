import QtQuick
import Talvik.State
import Talvik.Components
import Talvik.Main

// The large connection circle of diameter `diameter`, in layers from back to
// front: the banded outer disc with the tinted inner disc over it, the
// mascot's slot and the status badge at the top right (a check while
// connected, a lock otherwise). Both discs are painted into one image once
// per size, not per frame: the software renderer paints again, on every
// frame the mascot moves, each layer under it.
Item {
    id: circle

    property real diameter: 240
    property bool connected: false
    // The mascot goes here: a centred square of side 1.95 a − 180 that may
    // extend beyond the circle and takes no pointer input.
    readonly property alias catSlot: catSlot

    width: diameter
    height: diameter

    Canvas {
        id: bands

        // One band's width as a fraction of the diameter, and the border's.
        readonly property real period: Math.min(Math.max(60 / circle.diameter, 0.05), 0.3)
        readonly property real borderWidth: Math.min(Math.max(3 * circle.diameter / 400, 1.5), 3)
        // The inner disc's distance from the edge, and its border's width.
        readonly property real innerInset: 30 * circle.diameter / 400
        readonly property real innerBorderWidth: Math.min(Math.max(2 * circle.diameter / 400, 1.5), 2.5)

        anchors.fill: parent
        // The picture is painted at the item's own size and drawn pixel for
        // pixel, so filtering gains nothing; with it, the software renderer
        // would draw the picture through its slower, filtered path on every
        // frame the mascot moves.
        smooth: false
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        // A radial gradient repeating every period from the centre: white to
        // a pale teal, a hard step to a deeper teal, back to white. Outer
        // bands are painted first; each inner one covers the middle.
        onPaint: {
            const ctx = getContext("2d");
            const centre = bands.width / 2;
            const radius = Math.min(bands.width, bands.height) / 2 - bands.borderWidth / 2;
            const step = bands.period * Math.min(bands.width, bands.height);
            ctx.reset();
            if (radius <= 0 || step <= 0)
                return;
            for (let outer = Math.ceil(radius / step) * step; outer > 0; outer -= step) {
                const gradient = ctx.createRadialGradient(centre, centre, outer - step, centre, centre, outer);
                gradient.addColorStop(0, AppTheme.circleBandLight.toString());
                gradient.addColorStop(0.5, AppTheme.circleBandMiddle.toString());
                gradient.addColorStop(0.501, AppTheme.circleBandStep.toString());
                gradient.addColorStop(1, AppTheme.circleBandLight.toString());
                ctx.fillStyle = gradient;
                ctx.beginPath();
                ctx.arc(centre, centre, Math.min(outer, radius), 0, 2 * Math.PI);
                ctx.fill();
            }
            ctx.lineWidth = bands.borderWidth;
            ctx.strokeStyle = AppTheme.circleBorder.toString();
            ctx.beginPath();
            ctx.arc(centre, centre, radius, 0, 2 * Math.PI);
            ctx.stroke();

            // The inner disc: a faint teal fill, its border inside its edge.
            const innerRadius = Math.min(bands.width, bands.height) / 2 - bands.innerInset - bands.innerBorderWidth / 2;
            if (innerRadius <= 0)
                return;
            ctx.beginPath();
            ctx.arc(centre, centre, innerRadius, 0, 2 * Math.PI);
            ctx.fillStyle = AppTheme.tint(AppTheme.circleInnerFill, 0.12);
            ctx.fill();
            ctx.lineWidth = bands.innerBorderWidth;
            ctx.strokeStyle = AppTheme.tint(AppTheme.circleInnerBorder, 0.8);
            ctx.stroke();
        }
    }

    Item {
        id: catSlot
        objectName: "catSlot"
        anchors.centerIn: parent
        width: 1.95 * circle.diameter - 180
        height: width
        enabled: false

        CatAnimation {
            anchors.fill: parent
            vpnState: Tunnel.state
        }
    }

    CheckBadge {
        visible: circle.connected
        size: 0.2 * circle.diameter
        x: circle.diameter - 0.06 * circle.diameter - size
        y: 0.06 * circle.diameter
    }

    StatusBadge {
        visible: !circle.connected
        size: 0.2 * circle.diameter
        x: circle.diameter - 0.06 * circle.diameter - size
        y: 0.06 * circle.diameter
    }
}
