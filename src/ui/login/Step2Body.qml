import QtQuick
import Talvik.Components
import Talvik.Login

// Step 2 of the sign-in screen: the pulse rings and the mascot on the left;
// the step label, title, description, the four lines of the preparing
// sequence and its progress bar on the right.
Item {
    id: body

    // The window is shown and not minimised: the looping animations run only then.
    readonly property bool onScreen: WindowActivity.shown

    required property LoginViewModel model

    readonly property bool done: model.step2Done

    // The curve of the rings and the progress bar.
    readonly property var easeOut: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]

    Item {
        id: aside
        width: 320
        height: 270
        anchors.verticalCenter: parent.verticalCenter

        Item {
            width: 270
            height: 270
            anchors.horizontalCenter: parent.horizontalCenter

            PulseRings {
                id: rings
                anchors.fill: parent
                done: body.done

                NumberAnimation on value {
                    from: 0
                    to: 1
                    duration: 2000
                    loops: Animation.Infinite
                    // Still while the window is hidden or minimised.
                    paused: !body.onScreen
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: body.easeOut
                }
            }

            FittedLottie {
                width: 160
                height: 160
                anchors.centerIn: parent
                source: body.done ? "qrc:/assets/lottie/cat_idle.json" : "qrc:/assets/lottie/cat_connecting.json"
            }

            Rectangle {
                objectName: "doneBadge"
                width: 44
                height: 44
                radius: height / 2
                x: 270 / 2 + 52
                y: 270 / 2 + 46
                color: AppTheme.success
                border.color: AppTheme.textOnPrimary
                border.width: 3
                scale: body.done ? 1 : 0

                Behavior on scale {
                    NumberAnimation {
                        duration: 400
                        easing.type: Easing.OutElastic
                    }
                }

                LineIcon {
                    anchors.centerIn: parent
                    name: "check"
                    size: 24
                    strokeWidth: 3
                    color: AppTheme.textOnPrimary
                }
            }
        }
    }

    Column {
        anchors.left: aside.right
        anchors.leftMargin: 56
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        StepPill {
            text: qsTrId("login_step_2_of_2")
        }

        Item { width: 1; height: 18 }

        CrossFadeText {
            width: parent.width
            text: body.done ? qsTrId("login_step2_title_done") : qsTrId("login_step2_title")
            color: AppTheme.text
            pixelSize: AppTheme.textDisplay
            weight: Font.ExtraBold
        }

        Item { width: 1; height: 8 }

        CrossFadeText {
            width: parent.width
            text: body.done ? qsTrId("login_step2_description_done") : qsTrId("login_step2_description")
            color: AppTheme.textSecondary
            pixelSize: AppTheme.textBodyLarge
            lineHeight: 1.2
        }

        Item { width: 1; height: 28 }

        ProgressStep {
            width: parent.width
            height: 40
            text: qsTrId("login_step2_checking_code")
            finished: body.model.stepIndex > 0
            active: body.model.stepIndex === 0
        }

        ProgressStep {
            width: parent.width
            height: 40
            text: qsTrId("login_step2_setting_up")
            finished: body.model.stepIndex > 1
            active: body.model.stepIndex === 1
        }

        ProgressStep {
            width: parent.width
            height: 40
            text: qsTrId("login_step2_network_security")
            finished: body.model.stepIndex > 2
            active: body.model.stepIndex === 2
        }

        ProgressStep {
            width: parent.width
            height: 40
            text: qsTrId("login_step2_starting")
            finished: body.model.stepIndex > 3
            active: body.model.stepIndex === 3
        }

        Item { width: 1; height: 24 }

        Rectangle {
            objectName: "progressTrack"
            width: parent.width
            height: 6
            radius: height / 2
            color: AppTheme.border

            Rectangle {
                id: bar
                property real value
                width: parent.width * (body.done ? 1 : value)
                height: parent.height
                radius: height / 2
                color: AppTheme.accent

                NumberAnimation on value {
                    from: 0
                    to: 1
                    duration: 4200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: body.easeOut
                }
            }
        }
    }
}
