import QtQuick
import Talvik.Main

// The flag ball over the playing cat, the same size as the animation's area:
// a globe placed, sized and turned where the animation leaves room for its
// ball at `progress` of the loop.
Item {
    id: overlay

    property real progress: 0
    // The flag picture; empty for a plain dark globe.
    property url pictureSource

    BallTrack {
        id: track
        areaWidth: overlay.width
        areaHeight: overlay.height
        progress: overlay.progress
    }

    Sphere3D {
        objectName: "catBall"
        x: track.x
        y: track.y
        diameter: track.diameter
        angle: track.angle
        source: overlay.pictureSource
    }
}
