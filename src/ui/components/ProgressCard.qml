import QtQuick
import Talvik.Components

// The update's progress card: dims the whole window (and takes every input)
// and shows a title, a thin bar and a status line. At progress 0 the bar runs
// without a value.
Rectangle {
    id: overlay

    // The window is shown and not minimised: the looping animations run only then.
    readonly property bool onScreen: WindowActivity.shown

    property real progress: 0
    readonly property bool indeterminate: !(progress > 0)

    color: Qt.rgba(0, 0, 0, 0.54)

    // Swallows the pointer and the wheel so the window cannot be used.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: 320
        height: content.implicitHeight + 48
        radius: 16
        color: "white"

        Column {
            id: content
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

            Text {
                width: parent.width
                text: qsTrId("update_progress_title")
                color: AppTheme.text
                font.pixelSize: 18
                font.weight: Font.Bold
            }

            Rectangle {
                id: track
                width: parent.width
                height: 6
                radius: 3
                color: AppTheme.border
                clip: true

                Rectangle {
                    visible: !overlay.indeterminate
                    width: track.width * Math.min(overlay.progress, 1)
                    height: parent.height
                    radius: parent.radius
                    color: AppTheme.primary
                }

                Rectangle {
                    id: runner
                    visible: overlay.indeterminate
                    width: track.width * 0.3
                    height: parent.height
                    radius: parent.radius
                    color: AppTheme.primary

                    XAnimator on x {
                        from: -runner.width
                        to: track.width
                        duration: 1200
                        loops: Animation.Infinite
                        running: overlay.visible && overlay.indeterminate && overlay.onScreen
                    }
                }
            }

            Text {
                width: parent.width
                text: InstallProgressText.status(overlay.progress)
                color: AppTheme.textSecondary
                font.pixelSize: 14
            }
        }
    }
}
