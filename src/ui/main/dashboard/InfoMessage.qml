import QtQuick
import Talvik.Components

// A short information message floating at the bottom of the dashboard, on
// the dark ink background. The model decides what it says and for how long.
Rectangle {
    id: message

    property string text
    property bool shown: false

    visible: shown
    color: AppTheme.ink
    radius: AppTheme.cornerMedium
    width: Math.min(label.implicitWidth + 40, parent ? parent.width - 48 : 480)
    implicitHeight: label.implicitHeight + 24

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: message.text
        color: AppTheme.textOnPrimary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.textBody
        Accessible.ignored: true
    }
}
