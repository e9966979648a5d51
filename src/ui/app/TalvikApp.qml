import QtQuick
import Talvik.App
import Talvik.Components
import Talvik.Splash
import Talvik.State

// The root window. Its first frame shows the splash picture, which needs
// nothing but Qt Quick; everything else (the navigator, its screens and the
// controls they are made of) is loaded right after that frame, so the window
// appears as soon as the toolkit can draw it. A window that is not shown
// loads its content at once. Its start size, minimum size and frameless flags
// are the window manager's (QuickWindowManager), set once before the window
// is first shown.
Window {
    id: root

    // The one navigator of the window, or null while it is being built.
    readonly property Item navigator: content.item ? content.item.navigator : null

    title: qsTrId("app_name")
    color: AppTheme.pageBackground

    function loadContent() {
        firstFrame.enabled = false;
        content.active = true;
    }

    SplashView {
        anchors.fill: parent
        visible: content.status !== Loader.Ready
    }

    Loader {
        id: content
        anchors.fill: parent
        active: false
        source: "qrc:/Talvik/App/WindowContent.qml"
    }

    Connections {
        id: firstFrame
        target: root
        // Not while the frame is being handed over: once it is done.
        function onFrameSwapped() {
            firstFrame.enabled = false;
            Qt.callLater(root.loadContent);
        }
    }

    // Shown in the same turn of the event loop that loaded it (as the client
    // does) the window waits for its first frame; otherwise nothing will be
    // drawn to wait for.
    Component.onCompleted: Qt.callLater(() => {
        if (!root.visible)
            root.loadContent();
    })
}
