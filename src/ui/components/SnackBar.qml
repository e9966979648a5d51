import QtQuick

// A floating message at the bottom of the screen that hides itself after a
// few seconds. `show` replaces any message still showing.
Rectangle {
    id: bar

    property int shownFor: 4000
    property alias text: message.text

    function show(text) {
        message.text = text;
        bar.visible = true;
        hideTimer.restart();
    }

    visible: false
    color: AppTheme.error
    radius: 8
    width: Math.min(parent ? parent.width - 48 : 560, 560)
    implicitHeight: message.implicitHeight + 28
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24

    Text {
        id: message
        anchors.fill: parent
        anchors.margins: 14
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        color: AppTheme.textOnError
        font.pixelSize: 14
    }

    Timer {
        id: hideTimer
        interval: bar.shownFor
        onTriggered: bar.visible = false
    }
}
