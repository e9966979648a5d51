import QtQuick
import Talvik.Components

// A label at the left and its value at the right in the secondary colour;
// read as one piece of text.
Item {
    id: item

    property string label
    property string value

    implicitHeight: 48
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Text {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: item.label
        color: AppTheme.text
        font.pixelSize: AppTheme.textBodyLarge
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    Text {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: item.value
        textFormat: Text.PlainText
        color: AppTheme.textSecondary
        font.pixelSize: AppTheme.textBody
        Accessible.ignored: true
    }
}
