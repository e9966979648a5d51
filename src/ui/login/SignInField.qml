import QtQuick
import Talvik.Components

// The sign-in screen's input: a white box with a leading icon, the text, a
// paste button at the right end and, below it, the room for an error line,
// kept free while there is no error so nothing moves when one appears. The
// border is red while an error is shown, teal while focused and pale teal
// otherwise. shake() moves it sideways 0, -10, 10, -8, 8, 0 over 350 ms.
//
// For screen readers the text is an editable text named by the hint, with
// the error as its description; the paste button is a button of its own.
// In the code field Ctrl+V (and the system's other paste keys) does what the
// paste button does, so a pasted text is filtered rather than refused.
Item {
    id: field

    property string iconName
    property string hint
    property string text
    property string error
    property bool codeEntry: false
    property bool busy: false
    // Stable names of the text and the paste button for test drivers.
    property alias inputObjectName: input.objectName
    property alias pasteObjectName: paste.objectName

    // The text as typed, the Enter key, the paste button.
    signal edited(string text)
    signal accepted
    signal pasteRequested

    readonly property bool hasError: error.length > 0
    // The error line's room: two lines of its text and the gap above it.
    readonly property real errorRoom: 8 + 2 * errorMetrics.height

    function shake() {
        shakeAnimation.restart();
    }

    function focusText() {
        input.forceActiveFocus();
    }

    implicitHeight: box.height + errorRoom

    transform: Translate {
        id: offset
    }

    FontMetrics {
        id: errorMetrics
        font: errorText.font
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
        height: AppTheme.signInFieldHeight
        radius: AppTheme.signInFieldRadius
        color: AppTheme.signInCard
        border.width: 2
        border.color: field.hasError ? AppTheme.signInError
                                     : input.activeFocus ? AppTheme.accent : AppTheme.signInFieldBorder

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            // A press on the frame focuses the field, which is itself on
            // the accessibility tree and in the Tab chain.
            Accessible.ignored: true
            onPressed: input.forceActiveFocus()
        }

        LineIcon {
            id: leading
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            name: field.iconName
            size: 22
            strokeWidth: field.codeEntry ? 3.5 : 2
            color: field.hasError ? AppTheme.signInError : AppTheme.accent
        }

        TextInput {
            id: input
            anchors.left: leading.right
            anchors.leftMargin: 14
            anchors.right: paste.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: field.text
            // Read-only rather than disabled while a request runs, so the
            // keyboard focus stays here.
            readOnly: field.busy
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
            activeFocusOnTab: true
            onTextEdited: field.edited(text)
            onAccepted: field.accepted()

            Accessible.role: Accessible.EditableText
            Accessible.name: field.hint
            Accessible.description: field.error
            Accessible.focusable: true
            Accessible.readOnly: field.busy

            Keys.onPressed: event => {
                if (field.codeEntry && event.matches(StandardKey.Paste)) {
                    event.accepted = true;
                    if (!field.busy)
                        field.pasteRequested();
                }
            }

            RegularExpressionValidator {
                id: digits
                regularExpression: /[0-9]{0,6}/
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: input.text.length === 0
                text: field.hint
                color: AppTheme.hint
                font.pixelSize: AppTheme.textButton
                Accessible.ignored: true
            }
        }

        Rectangle {
            id: paste
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: AppTheme.cornerLarge
            color: pasteArea.containsMouse ? AppTheme.tint(AppTheme.accent, 0.1) : "transparent"
            opacity: pasteArea.containsMouse || activeFocus ? 1 : 0.5

            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTrId("login_paste")
            Accessible.focusable: field.visible && !field.busy
            Accessible.onPressAction: if (!field.busy) field.pasteRequested()
            Keys.onReturnPressed: field.pasteRequested()
            Keys.onEnterPressed: field.pasteRequested()
            Keys.onSpacePressed: field.pasteRequested()

            LineIcon {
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

            FocusRing {
                cornerRadius: paste.radius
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
        visible: field.hasError

        LineIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "errorCircle"
            size: 16
            color: AppTheme.signInError
        }

        // The message may come from the server: always plain text.
        Text {
            id: errorText
            anchors.verticalCenter: parent.verticalCenter
            width: field.width - 30
            text: field.error
            textFormat: Text.PlainText
            color: AppTheme.signInError
            font.pixelSize: AppTheme.textNote
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.role: Accessible.AlertMessage
            Accessible.name: field.error
        }
    }
}
