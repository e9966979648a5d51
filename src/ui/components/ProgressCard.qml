import QtQuick
import Talvik.Components

// The update's progress card: dims the whole window and takes every input,
// the pointer and the keyboard alike, while shown; and shows a title, a thin
// bar and a status line. At progress 0 the bar runs without a value. A
// screen reader finds it as a progress bar named by its title, its status
// line as the description.
Rectangle {
    id: overlay

    // The window is shown and not minimised: the looping animations run only then.
    readonly property bool onScreen: WindowActivity.shown

    property real progress: 0
    readonly property bool indeterminate: !(progress > 0)

    color: AppTheme.scrim
    objectName: "update-progress"

    Accessible.role: Accessible.ProgressBar
    Accessible.name: title.text
    Accessible.description: status.text
    Accessible.focusable: true
    Accessible.ignored: !visible
    // Every key stops here, Tab included, so nothing behind can be reached.
    Keys.onPressed: event => event.accepted = true
    Keys.onShortcutOverride: event => event.accepted = true

    FocusGrab {
        target: overlay
        active: overlay.visible
    }

    // Swallows the pointer and the wheel so the window cannot be used.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        // Only holds the pointer back from the screen below: not a control.
        Accessible.ignored: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: 320
        height: content.implicitHeight + 48
        radius: AppTheme.scrimCardRadius
        color: AppTheme.pageBackground

        Column {
            id: content
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

            Text {
                id: title
                width: parent.width
                text: qsTrId("update_progress_title")
                color: AppTheme.text
                font.pixelSize: AppTheme.textSubtitle
                font.weight: Font.Bold
                Accessible.ignored: true
            }

            Rectangle {
                id: track
                width: parent.width
                height: 6
                radius: height / 2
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
                id: status
                width: parent.width
                text: InstallProgressText.status(overlay.progress)
                color: AppTheme.textSecondary
                font.pixelSize: AppTheme.textBody
                Accessible.ignored: true
            }
        }
    }
}
