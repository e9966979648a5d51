import QtQuick
import Talvik.Components

// One line of the preparing sequence: finished (green check, dark bold
// text), active (small teal spinner, grey text) or waiting (empty circle,
// grey text, 45 % opacity). Icons cross-fade in 300 ms; opacity changes take
// 200 ms.
Item {
    id: step

    property string text
    property bool finished: false
    property bool active: false

    implicitHeight: 30
    opacity: finished || active ? 1 : 0.45

    Behavior on opacity {
        NumberAnimation { duration: 200 }
    }

    Item {
        id: iconArea
        width: 24
        height: 24
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: AppTheme.success
            opacity: step.finished ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 300 } }

            LineIcon {
                anchors.centerIn: parent
                name: "check"
                size: 16
                strokeWidth: 2.6
                color: AppTheme.textOnPrimary
            }
        }

        Spinner {
            anchors.centerIn: parent
            width: 18
            height: 18
            strokeWidth: 2.2
            color: AppTheme.accent
            opacity: step.active ? 1 : 0
            running: step.active
            Behavior on opacity { NumberAnimation { duration: 300 } }
        }

        LineIcon {
            anchors.centerIn: parent
            name: "circle"
            size: 24
            strokeWidth: 1.6
            color: AppTheme.hint
            opacity: !step.finished && !step.active ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
        }
    }

    Text {
        anchors.left: iconArea.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: step.text
        color: step.finished ? AppTheme.text : AppTheme.textSecondary
        font.pixelSize: AppTheme.textBodyLarge
        font.weight: step.finished ? Font.Bold : Font.Medium
    }
}
