import QtQuick
import Talvik.Components

// A 38-unit amber circle with the letter of the signed-in user's e-mail; the
// e-mail itself is not shown.
Rectangle {
    property string letter

    width: 38
    height: 38
    radius: height / 2
    color: AppTheme.avatarFill
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: parent.letter
        textFormat: Text.PlainText
        color: AppTheme.textOnPrimary
        font.pixelSize: AppTheme.textButton
        font.weight: Font.Bold
    }
}
