import QtQuick
import QtQuick.Controls
import Talvik.Components
import Talvik.Login
import Talvik.Splash
import Talvik.State
import Talvik.TitleBar

// The sign-in screen: the title bar, then a white card on a light grey page
// showing step 1 (e-mail, then code) or step 2 (preparing). The card keeps
// its designed size and is scaled down to fit smaller windows. At the end of
// step 2 the main screen replaces every screen, so nothing leads back here;
// while the version check requires an update, the first screen does instead
// and shows the forced update, so signing out and in again never gets past it.
// The keyboard starts in the e-mail field (the code field in the code step).
Rectangle {
    id: screen
    objectName: "loginScreen"
    color: AppTheme.signInPage

    // The screen that replaces every screen at the end of step 2: a
    // component, or the address of its file. By address the navigator makes
    // it in its own context; a component declared here would tie the main
    // screen's bindings to this screen, which the replacement destroys.
    property var homeScreen: "qrc:/Talvik/Main/MainScreen.qml"

    // The room kept around the card.
    readonly property real pageMargin: 24

    // Where a signed-in user lands: the first screen when it has to block
    // with a required update, else the home screen.
    readonly property var landing: afterSignIn.step === SplashRoute.ShowForceUpdate
                                   ? "qrc:/Talvik/Splash/SplashScreen.qml" : homeScreen

    SplashRoute {
        id: afterSignIn
        auth: AuthStateProvider
        updateCheck: UpdateCheckProvider
    }

    StackView.onActivated: step1.focusEntry()

    LoginViewModel {
        id: viewModel
        onShake: step1.shake()
        // Step 2 is made when it begins, so its animations start then.
        onInStep2Changed: step2.setSource("Step2Body.qml", {
                                              "model": viewModel
                                          })
        onGoHome: screen.StackView.view.replace(null, screen.landing, {}, StackView.Immediate)
    }

    WinTitleBar {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
    }

    Item {
        id: page
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Rectangle {
            id: card
            readonly property real fit: Math.min(1, (page.height - 2 * screen.pageMargin) / AppTheme.signInCardHeight)
            width: Math.min(AppTheme.signInCardMaxWidth, (page.width - 2 * screen.pageMargin) / fit)
            height: AppTheme.signInCardHeight
            anchors.centerIn: parent
            scale: fit
            radius: AppTheme.signInCardRadius
            color: AppTheme.signInCard
            border.color: AppTheme.signInCardBorder
            border.width: AppTheme.cardBorderWidth

            Item {
                id: content
                anchors.fill: parent
                anchors.leftMargin: 48
                anchors.rightMargin: 48
                anchors.topMargin: 72
                anchors.bottomMargin: 72

                Step1Body {
                    id: step1
                    anchors.fill: parent
                    model: viewModel
                    visible: !viewModel.inStep2
                }

                Loader {
                    id: step2
                    anchors.fill: parent
                    // The new step fades in while sliding up from 3 % of its height.
                    onLoaded: enter.restart()

                    ParallelAnimation {
                        id: enter
                        NumberAnimation {
                            target: step2.item
                            property: "opacity"
                            from: 0
                            to: 1
                            duration: 320
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
                        }
                        NumberAnimation {
                            target: step2.item
                            property: "y"
                            from: step2.height * 0.03
                            to: 0
                            duration: 320
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
                        }
                    }
                }
            }
        }
    }
}
