import QtQuick
import Talvik.State

// Covers the window with the progress card while an update installs, and
// reports a failed installation in a snack bar on the error colour.
Item {
    ProgressCard {
        anchors.fill: parent
        visible: UpdateService.installing
        progress: UpdateService.progress
    }

    SnackBar {
        id: failure
    }

    Connections {
        target: UpdateService
        function onInstallFailed(message) {
            failure.show(message);
        }
    }
}
