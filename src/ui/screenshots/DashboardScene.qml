import QtQuick
import Talvik.Components
import Talvik.Main

// The connection dashboard alone, sized as the main screen's area right of
// the regions panel; the tool sets the window's size and the tunnel's state.
Window {
    color: AppTheme.mainBackground

    Dashboard {
        objectName: "dashboard"
        anchors.fill: parent
    }
}
