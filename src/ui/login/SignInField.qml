import QtQuick
import Talvik.Components

// The sign-in screen's input: a white box with a leading icon, the text, a
// paste button at the right end and, when an error is given, the error below
// it. The border is red while an error is shown, teal while focused and pale
// teal otherwise. shake() moves it sideways 0, -10, 10, -8, 8, 0 over 350 ms.
Item {
    id: field

    property string iconName
    property string hint
    property string text
    property string error
    property bool codeEntry: false
    property bool busy: false

    // The text as typed, the Enter key, the paste button.
    signal edited(string text)
    signal accepted
    signal pasteRequested

    readonly property color errorColor: "#FF5A5F"
    readonly property color accentColor: "#19D3C5"

    function shake() {
        shakeAnimation.restart();
    }

    function focusText() {
        input.forceActiveFocus();
    }

    implicitHeight: box.height + (field.error.length > 0 ? errorLine.height + 8 : 0)

    transform: Translate {
        id: offset
    }

    SequentialAnimation {
        id: shakeAnimation
        // Legs in the ratio 1 : 2 : 2 : 2 : 1 of 350 ms.
        NumberAnimation { target: offset; property: "x"; from: 0; to: -10; duration: 44 }
        NumberAnimation { target: offset; property: "x"; to: 10; duration: 87 }
        NumberAnimation { target: offset; property: "x"; to: -8; duration: 88 }
        NumberAnimation { target: offset; property: "x"; to: 8; duration: 87 }
        NumberAnimation { target: offset; property: "x"; to: 0; duration: 44 }
    }

    Rectangle {
        id: box
        width: parent.width
        height: 68
        radius: 14
        color: "white"
        border.width: 2
        border.color: field.error.length > 0 ? field.errorColor
                                              : input.activeFocus ? field.accentColor : "#7DE8DC"

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            onPressed: input.forceActiveFocus()
        }

        LoginIcon {
            id: leading
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            name: field.iconName
            size: 22
            strokeWidth: field.iconName === "dots" ? 3.5 : 2
            color: field.error.length > 0 ? field.errorColor : field.accentColor
        }

        TextInput {
            id: input
            anchors.left: leading.right
            anchors.leftMargin: 14
            anchors.right: paste.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: field.text
            enabled: !field.busy
            color: AppTheme.text
            font.pixelSize: field.codeEntry ? 22 : 17
            font.weight: field.codeEntry ? Font.Bold : Font.Medium
            font.letterSpacing: field.codeEntry ? 6 : 0.5
            selectByMouse: true
            clip: true
            maximumLength: field.codeEntry ? 6 : 32767
            validator: field.codeEntry ? digits : null
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                              | (field.codeEntry ? Qt.ImhDigitsOnly : Qt.ImhEmailCharactersOnly)
            onTextEdited: field.edited(text)
            onAccepted: field.accepted()

            RegularExpressionValidator {
                id: digits
                regularExpression: /[0-9]{0,6}/
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: input.text.length === 0
                text: field.hint
                color: AppTheme.hint
                font.pixelSize: 17
            }
        }

        Rectangle {
            id: paste
            objectName: "pasteButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 12
            color: pasteArea.containsMouse ? Qt.rgba(0.098, 0.827, 0.773, 0.1) : "transparent"
            opacity: pasteArea.containsMouse ? 1 : 0.5

            LoginIcon {
                anchors.centerIn: parent
                name: "clipboard"
                size: 20
                color: AppTheme.secondary
            }

            MouseArea {
                id: pasteArea
                anchors.fill: parent
                hoverEnabled: true
                enabled: !field.busy
                cursorShape: Qt.PointingHandCursor
                onClicked: field.pasteRequested()
            }
        }
    }

    Row {
        id: errorLine
        anchors.top: box.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.leftMargin: 4
        spacing: 6
        visible: field.error.length > 0

        LoginIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "errorCircle"
            size: 16
            color: field.errorColor
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: field.width - 30
            text: field.error
            color: field.errorColor
            font.pixelSize: 13
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }
    }
}
