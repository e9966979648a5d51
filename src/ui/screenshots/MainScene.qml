import QtQuick
import Talvik.Main

// The main screen alone in a window of the start size.
Window {
    width: 1280
    height: 679

    MainScreen {
        anchors.fill: parent
    }
}
