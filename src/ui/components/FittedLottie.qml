import QtQuick
import Qt.labs.lottieqt
import Talvik.Components

// A vector animation fitted into this item while keeping its proportions and
// centred. It either repeats on its own while its window is on screen (paused
// while hidden or minimised), or, when `driven`, stands still at the frame
// that `progress` (0 to 1) of the animation gives. The player paints its frame
// at the animation's own size, so the fit is applied as the contents' scale.
// A new source gets a new player.
Item {
    id: root

    property url source
    property bool driven: false
    property real progress: 0

    // The animation's own frame, read when it has loaded, and the frame last
    // asked for while driven.
    property real frameWidth: 0
    property real frameHeight: 0
    property int shownFrame: -1
    // The frame that `progress` gave last time.
    property int progressFrame: -1
    // The player of the current source.
    readonly property var player: loader.item

    // The animation at `source` has loaded: `frames` frames lasting `milliseconds`.
    signal loaded(real milliseconds, int frames)

    function fit() {
        if (!root.player || root.player.status !== LottieAnimation.Ready || root.frameWidth <= 0)
            return;
        const scale = Math.min(width / root.frameWidth, height / root.frameHeight);
        root.player.contentsScale = scale;
        root.player.width = root.frameWidth * scale;
        root.player.height = root.frameHeight * scale;
        root.player.x = (width - root.player.width) / 2;
        root.player.y = (height - root.player.height) / 2;
    }

    function showProgress() {
        if (!driven || !root.player || root.player.status !== LottieAnimation.Ready)
            return;
        const frames = root.player.endFrame - root.player.startFrame;
        const place = root.player.startFrame + Math.min(frames, Math.round(progress * frames));
        // A new round of the loop starts on the animation's last frame, the
        // same picture as its first in a seamless loop. The player draws the
        // frames after the current one ahead into a small cache and, on a
        // jump, drops only those before the new one: going back to the first
        // frame would leave the last one there, never asked for, and the
        // picture would stand still while the player waits for room.
        const frame = place < root.progressFrame ? root.player.endFrame : place;
        root.progressFrame = place;
        if (frame === root.shownFrame)
            return;
        root.shownFrame = frame;
        root.player.gotoAndStop(frame);
    }

    function follow() {
        if (!root.player || root.player.status !== LottieAnimation.Ready)
            return;
        if (driven)
            showProgress();
        else if (WindowActivity.shown)
            root.player.play();
        else
            root.player.pause();
    }

    onWidthChanged: fit()
    onHeightChanged: fit()
    onProgressChanged: showProgress()
    onDrivenChanged: follow()
    onSourceChanged: {
        shownFrame = -1;
        progressFrame = -1;
        loader.active = false;
        loader.active = true;
    }
    WindowActivity.onShownChanged: follow()

    // Not sized by this item: the player takes the animation's own size when
    // it loads, which is the frame the fit starts from (this item may still
    // have no size then).
    Loader {
        id: loader

        sourceComponent: LottieAnimation {
            autoPlay: false
            loops: LottieAnimation.Infinite
            quality: LottieAnimation.HighQuality
        }
        onLoaded: item.source = root.source
    }

    Connections {
        target: loader.item
        function onStatusChanged() {
            if (root.player.status !== LottieAnimation.Ready)
                return;
            root.frameWidth = root.player.width;
            root.frameHeight = root.player.height;
            root.fit();
            // The player gives its length in seconds.
            root.loaded(root.player.getDuration() * 1000, root.player.endFrame - root.player.startFrame);
            root.follow();
        }
    }
}
