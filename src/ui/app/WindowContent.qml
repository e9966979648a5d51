import QtQuick
import QtQuick.Controls
import Talvik.App
import Talvik.Components
import Talvik.Login
import Talvik.Splash
import Talvik.State

// Everything of the window below its first frame. Its navigator is rebuilt
// from the splash screen whenever the resolved language changes; whenever the
// signed-in user disappears, every screen is replaced by the sign-in screen.
Item {
    id: windowContent

    // The one navigator of the window, or null while it is being rebuilt.
    readonly property StackView navigator: shell.item

    // Keyed by the resolved language: only a change of the language itself
    // (not a choice that resolves to the same one) rebuilds.
    property string languageKey: LocaleProvider.languageCode
    onLanguageKeyChanged: {
        shell.active = false;
        shell.active = true;
    }

    Loader {
        id: shell
        anchors.fill: parent
        sourceComponent: StackView {
            initialItem: SplashScreen {}
        }
    }

    InstallOverlay {
        anchors.fill: parent
    }

    WindowEdges {
        anchors.fill: parent
    }

    SignOutWatch {
        objectName: "signOutWatch"
        auth: AuthStateProvider
        onSignedOut: {
            if (windowContent.navigator)
                windowContent.navigator.replace(null, loginScreen, {}, StackView.Immediate);
        }
    }

    Component {
        id: loginScreen
        LoginScreen {}
    }
}
