import QtQuick
import Talvik.Components

// One traffic figure: an arrow, the byte count in large type and a small
// grey caption under it.
Row {
    id: stat

    property string icon
    property color iconColor
    property string value
    property string caption

    spacing: 10

    Accessible.role: Accessible.StaticText
    Accessible.name: caption + ": " + value

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: AppTheme.cornerLarge
        color: AppTheme.tint(stat.iconColor, 0.12)

        LineIcon {
            anchors.centerIn: parent
            size: 20
            name: stat.icon
            color: stat.iconColor
        }
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter

        Text {
            text: stat.value
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.textTitle
            font.bold: true
        }

        Text {
            text: stat.caption
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.textSmall
        }
    }
}
