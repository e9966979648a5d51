import QtQuick
import Qt.labs.lottieqt

// The mascot's vector animation, repeating, fitted into this item while
// keeping its proportions and centred. The player paints its frame at the
// animation's own size, so the fit is applied as the contents' scale.
Item {
    id: mascot

    property url source

    function fit() {
        if (player.status !== LottieAnimation.Ready || player.frameWidth <= 0)
            return;
        const scale = Math.min(width / player.frameWidth, height / player.frameHeight);
        player.contentsScale = scale;
        player.width = player.frameWidth * scale;
        player.height = player.frameHeight * scale;
        player.x = (width - player.width) / 2;
        player.y = (height - player.height) / 2;
    }

    onWidthChanged: fit()
    onHeightChanged: fit()

    LottieAnimation {
        id: player

        // The animation's own frame, read when it has loaded.
        property real frameWidth: 0
        property real frameHeight: 0

        source: mascot.source
        loops: LottieAnimation.Infinite
        quality: LottieAnimation.HighQuality
        onStatusChanged: {
            if (status !== LottieAnimation.Ready)
                return;
            frameWidth = width;
            frameHeight = height;
            mascot.fit();
        }
    }
}
