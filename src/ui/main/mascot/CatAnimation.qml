import QtQuick
import Talvik.Components
import Talvik.Main

// The mascot of the connection circle: an idle, an expectant or a playing cat
// for the tunnel's status; while connected the cat plays with a ball that is
// a globe with the flag of the country connected to. The animation's area is
// a share of this item (centred, the playing cat shifted left); the
// animation fits it keeping its proportions. Meant for a square box; it takes
// no pointer input.
Item {
    id: root

    // The window is shown and not minimised: the looping animations run only then.
    readonly property bool onScreen: WindowActivity.shown

    property alias vpnState: mascot.vpnState
    // The ball's picture; the flag of the tunnel state's country unless given
    // (the screenshots give a local picture, having no flag service).
    property url flagSource: mascot.flagUrl

    CatMascot {
        id: mascot
        objectName: "catMascot"
        onPrecacheRequested: url => {
            precache.pending = url;
            precache.waiting = true;
        }
    }

    // The playing loop stands still while the window is hidden or minimised.
    Binding {
        target: mascot.controller
        property: "paused"
        value: !root.onScreen
    }

    Item {
        id: area
        width: root.width * mascot.sizeFactor
        height: root.height * mascot.sizeFactor
        x: (root.width - width) / 2 - mascot.shiftLeft
        y: (root.height - height) / 2

        FittedLottie {
            objectName: "catPlayer"
            anchors.fill: parent
            source: mascot.asset
            driven: mascot.connected
            progress: mascot.controller.progress
            onLoaded: (milliseconds, frames) => mascot.animationLoaded(milliseconds, frames)
        }

        BallFlagOverlay {
            anchors.fill: parent
            visible: mascot.connected
            progress: mascot.controller.progress
            pictureSource: root.flagSource
        }
    }

    // Puts the large flag into the image cache ahead of the ball's first use,
    // after the next frame so the frame is not held up; holding the picture
    // keeps it cached. A failure leaves the ball dark.
    Image {
        id: precache

        property url pending
        property bool waiting: false

        objectName: "flagPrecache"
        visible: false
        asynchronous: true
        cache: true
    }

    Connections {
        target: root.Window.window
        enabled: precache.waiting
        function onFrameSwapped() {
            precache.source = precache.pending;
            precache.waiting = false;
        }
    }
}
