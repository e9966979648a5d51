import QtQuick

// A floating message at the bottom of the screen that hides itself after a
// few seconds. `show` replaces any message still showing. The message may
// come from a server, so it is shown as plain text. While shown it holds
// the keyboard focus, so a screen reader reads it at once; a click, Escape,
// Enter or Space dismisses it and the focus goes back where it was.
Rectangle {
    id: bar

    property int shownFor: 4000
    property alias text: message.text

    function show(text) {
        message.text = text;
        bar.visible = true;
        hideTimer.restart();
    }

    function dismiss() {
        hideTimer.stop();
        bar.visible = false;
    }

    objectName: "snack-bar"
    visible: false
    color: AppTheme.error
    radius: AppTheme.cornerSmall
    width: Math.min(parent ? parent.width - 48 : 560, 560)
    implicitHeight: message.implicitHeight + 28
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text
    Accessible.focusable: true
    Accessible.ignored: !visible
    Accessible.onPressAction: dismiss()
    Keys.onEscapePressed: dismiss()
    Keys.onReturnPressed: dismiss()
    Keys.onEnterPressed: dismiss()
    Keys.onSpacePressed: dismiss()

    FocusGrab {
        target: bar
        active: bar.visible
    }

    MouseArea {
        anchors.fill: parent
        // The bar itself is the alert a screen reader hears and takes the
        // keys that dismiss it; this is the same for the pointer.
        Accessible.ignored: true
        onClicked: bar.dismiss()
    }

    Text {
        id: message
        anchors.fill: parent
        anchors.margins: 14
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: AppTheme.textOnError
        font.pixelSize: AppTheme.textBody
        Accessible.ignored: true
    }

    Timer {
        id: hideTimer
        interval: bar.shownFor
        onTriggered: bar.visible = false
    }

    FocusRing {
        cornerRadius: bar.radius
    }
}
