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

    // The animation at `source` has loaded and lasts `milliseconds`.
    signal loaded(real milliseconds)

    function fit() {
        const player = loader.item;
        if (!player || player.status !== LottieAnimation.Ready || player.frameWidth <= 0)
            return;
        const scale = Math.min(width / player.frameWidth, height / player.frameHeight);
        player.contentsScale = scale;
        player.width = player.frameWidth * scale;
        player.height = player.frameHeight * scale;
        player.x = (width - player.width) / 2;
        player.y = (height - player.height) / 2;
    }

    function showProgress() {
        const player = loader.item;
        if (!driven || !player || player.status !== LottieAnimation.Ready)
            return;
        const frames = player.endFrame - player.startFrame;
        const frame = player.startFrame + Math.min(frames, Math.round(progress * frames));
        if (frame === player.shownFrame)
            return;
        player.shownFrame = frame;
        player.gotoAndStop(frame);
    }

    function follow() {
        const player = loader.item;
        if (!player || player.status !== LottieAnimation.Ready)
            return;
        if (driven)
            showProgress();
        else if (WindowActivity.shown)
            player.play();
        else
            player.pause();
    }

    onWidthChanged: fit()
    onHeightChanged: fit()
    onProgressChanged: showProgress()
    onDrivenChanged: follow()
    onSourceChanged: {
        loader.active = false;
        loader.active = true;
    }
    WindowActivity.onShownChanged: follow()

    Loader {
        id: loader

        anchors.fill: parent
        sourceComponent: LottieAnimation {
            // The animation's own frame, read when it has loaded.
            property real frameWidth: 0
            property real frameHeight: 0
            // The frame last asked for while driven.
            property int shownFrame: -1

            source: root.source
            autoPlay: false
            loops: LottieAnimation.Infinite
            quality: LottieAnimation.HighQuality
            onStatusChanged: {
                if (status !== LottieAnimation.Ready)
                    return;
                frameWidth = width;
                frameHeight = height;
                root.fit();
                root.loaded(getDuration());
                root.follow();
            }
        }
    }
}
