import QtQuick
import Talvik.Components

// The frameless window's edges and corners: pressing one hands the resize to
// the window system, as a framed window's border would, so the window never
// gets smaller than its minimum size. Not there while the window is
// maximised or full screen. Lay it over the whole window, above the screens.
Item {
    id: edges

    readonly property int band: AppTheme.resizeEdge
    readonly property bool resizable: Window.window !== null && Window.window.visibility !== Window.Maximized
                                      && Window.window.visibility !== Window.FullScreen

    visible: resizable

    component Edge: MouseArea {
        required property int sides

        acceptedButtons: Qt.LeftButton
        // Resizes the window, not a control: keyboard users resize windows
        // through the window system.
        Accessible.ignored: true
        onPressed: Window.window.startSystemResize(sides)
    }

    Edge {
        objectName: "resize-left"
        sides: Qt.LeftEdge
        cursorShape: Qt.SizeHorCursor
        x: 0
        y: edges.band
        width: edges.band
        height: edges.height - 2 * edges.band
    }
    Edge {
        objectName: "resize-right"
        sides: Qt.RightEdge
        cursorShape: Qt.SizeHorCursor
        x: edges.width - edges.band
        y: edges.band
        width: edges.band
        height: edges.height - 2 * edges.band
    }
    Edge {
        objectName: "resize-top"
        sides: Qt.TopEdge
        cursorShape: Qt.SizeVerCursor
        x: edges.band
        y: 0
        width: edges.width - 2 * edges.band
        height: edges.band
    }
    Edge {
        objectName: "resize-bottom"
        sides: Qt.BottomEdge
        cursorShape: Qt.SizeVerCursor
        x: edges.band
        y: edges.height - edges.band
        width: edges.width - 2 * edges.band
        height: edges.band
    }
    Edge {
        objectName: "resize-top-left"
        sides: Qt.TopEdge | Qt.LeftEdge
        cursorShape: Qt.SizeFDiagCursor
        width: edges.band
        height: edges.band
    }
    Edge {
        objectName: "resize-bottom-right"
        sides: Qt.BottomEdge | Qt.RightEdge
        cursorShape: Qt.SizeFDiagCursor
        x: edges.width - edges.band
        y: edges.height - edges.band
        width: edges.band
        height: edges.band
    }
    Edge {
        objectName: "resize-top-right"
        sides: Qt.TopEdge | Qt.RightEdge
        cursorShape: Qt.SizeBDiagCursor
        x: edges.width - edges.band
        width: edges.band
        height: edges.band
    }
    Edge {
        objectName: "resize-bottom-left"
        sides: Qt.BottomEdge | Qt.LeftEdge
        cursorShape: Qt.SizeBDiagCursor
        y: edges.height - edges.band
        width: edges.band
        height: edges.band
    }
}
