import QtQuick
import Talvik.Components
import Talvik.Main

// The large connection circle of diameter `diameter`, in layers from back to
// front: the banded outer disc, the tinted inner disc, the mascot's slot and
// the status badge at the top right (a check while connected, a lock
// otherwise).
Item {
    id: circle

    property real diameter: 240
    property bool connected: false
    // The mascot goes here: a centred square of side 1.95 a − 180 that may
    // extend beyond the circle and takes no pointer input.
    readonly property alias catSlot: catSlot

    width: diameter
    height: diameter

    BandedDisc {
        anchors.fill: parent
        period: Math.min(Math.max(60 / circle.diameter, 0.05), 0.3)
        borderWidth: Math.min(Math.max(3 * circle.diameter / 400, 1.5), 3)
    }

    Rectangle {
        readonly property real inset: 30 * circle.diameter / 400
        anchors.fill: parent
        anchors.margins: inset
        radius: width / 2
        color: Qt.rgba(AppTheme.circleInnerFill.r, AppTheme.circleInnerFill.g, AppTheme.circleInnerFill.b, 0.12)
        border.color: Qt.rgba(AppTheme.circleInnerBorder.r, AppTheme.circleInnerBorder.g,
                              AppTheme.circleInnerBorder.b, 0.8)
        border.width: Math.min(Math.max(2 * circle.diameter / 400, 1.5), 2.5)
    }

    Item {
        id: catSlot
        objectName: "catSlot"
        anchors.centerIn: parent
        width: 1.95 * circle.diameter - 180
        height: width
        enabled: false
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
