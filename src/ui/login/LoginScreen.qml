import QtQuick
import QtQuick.Controls
import Talvik.Components
import Talvik.Login
import Talvik.TitleBar

// The sign-in screen: the title bar, then a white card on a light grey page
// showing step 1 (e-mail, then code) or step 2 (preparing). The card keeps
// its designed size and is scaled down to fit smaller windows. At the end of
// step 2 the main screen replaces every screen, so nothing leads back here.
Rectangle {
    id: screen
    objectName: "loginScreen"
    color: "#F1F4F7"

    // The screen that replaces every screen at the end of step 2: a
    // component, or the address of its file. By address the navigator makes
    // it in its own context; a component declared here would tie the main
    // screen's bindings to this screen, which the replacement destroys.
    property var homeScreen: "qrc:/Talvik/Main/MainScreen.qml"

    // The card's designed size and inner margins.
    readonly property real cardHeight: 680
    readonly property real cardMaxWidth: 1120
    readonly property real pageMargin: 24

    LoginViewModel {
        id: viewModel
        onShake: step1.shake()
        // Step 2 is made when it begins, so its animations start then.
        onInStep2Changed: step2.setSource("Step2Body.qml", {
                                              "model": viewModel
                                          })
        onGoHome: screen.StackView.view.replace(null, screen.homeScreen, {}, StackView.Immediate)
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
            readonly property real fit: Math.min(1, (page.height - 2 * screen.pageMargin) / screen.cardHeight)
            width: Math.min(screen.cardMaxWidth, (page.width - 2 * screen.pageMargin) / fit)
            height: screen.cardHeight
            anchors.centerIn: parent
            scale: fit
            radius: 32
            color: "white"
            border.color: "#E8ECF0"
            border.width: 1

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
