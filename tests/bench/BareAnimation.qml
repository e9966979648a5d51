import QtQuick
import Qt.labs.lottieqt

// The mascot's idle loop, played as the client's dashboard plays it.
LottieAnimation {
    source: "qrc:/bench/cat_idle.json"
    loops: LottieAnimation.Infinite
    quality: LottieAnimation.HighQuality
    autoPlay: true
}
