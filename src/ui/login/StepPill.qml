import QtQuick
import Talvik.Components

// The step label: a pale teal pill with the shield-and-check icon and text.
Rectangle {
    id: pill

    property string text

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 30
    radius: height / 2
    color: AppTheme.accentPale

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        LineIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "shieldCheck"
            size: 16
            color: AppTheme.secondary
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            color: AppTheme.secondary
            font.pixelSize: AppTheme.textNote
            font.weight: Font.Bold
        }
    }
}
