import QtQuick
import QtQuick.Controls
import Talvik.Components
import Talvik.State
import Talvik.Splash

// The first screen. It waits for the restored session and the version check,
// then either blocks with the forced update in its own place or replaces its
// own route with the sign-in or the main screen.
Item {
    id: splash

    objectName: "splashScreen"

    property bool routed: false

    function follow() {
        if (routed)
            return;
        if (route.step !== SplashRoute.GoLogin && route.step !== SplashRoute.GoMain)
            return;
        routed = true;
        // Never navigate while the splash is being built: in a shown window
        // after the current frame has been drawn, in a hidden one (which
        // draws nothing) once the current work is done.
        if (Window.window && Window.window.visible)
            afterFrame.enabled = true;
        else
            Qt.callLater(leave);
    }

    // By address, so the navigator makes the next screen in its own
    // context: a component declared here would tie that screen's bindings to
    // the splash, which the replacement destroys.
    function leave() {
        StackView.view.replace(splash, route.step === SplashRoute.GoMain ? "qrc:/Talvik/Main/MainScreen.qml"
                                                                         : "qrc:/Talvik/Login/LoginScreen.qml", {},
                               StackView.Immediate);
    }

    Connections {
        id: afterFrame
        enabled: false
        target: splash.Window.window
        function onFrameSwapped() {
            afterFrame.enabled = false;
            splash.leave();
        }
    }

    SplashRoute {
        id: route
        auth: AuthStateProvider
        updateCheck: UpdateCheckProvider
        onStepChanged: splash.follow()
    }

    Component.onCompleted: follow()

    SplashView {
        anchors.fill: parent
        visible: route.step === SplashRoute.ShowSplash
    }

    Loader {
        anchors.fill: parent
        active: route.step === SplashRoute.ShowForceUpdate
        sourceComponent: ForceUpdateScreen {
            version: route.forceUpdateVersion
        }
    }
}
