import QtQuick
import Talvik.Components
import Talvik.Splash

// The forced-update screen under the update's progress card or its failure.
Window {
    id: scene

    property var version
    property real progress: 0
    property bool showProgress: false
    property string failure

    width: 1280
    height: 679
    color: AppTheme.pageBackground

    ForceUpdateScreen {
        anchors.fill: parent
        version: scene.version
    }

    ProgressCard {
        anchors.fill: parent
        visible: scene.showProgress
        progress: scene.progress
    }

    SnackBar {
        id: snack
    }

    Component.onCompleted: {
        if (scene.failure)
            snack.show(scene.failure);
    }
}
