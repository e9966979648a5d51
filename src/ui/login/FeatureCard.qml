import QtQuick
import Talvik.Components

// One of the sign-in screen's promises: an icon in a pale teal circle and a
// short grey text, on a light card.
Rectangle {
    id: card

    property string iconName
    property string text

    implicitHeight: Math.max(row.implicitHeight + 28, 72)
    radius: AppTheme.cardRadius
    color: AppTheme.cardFill
    border.color: AppTheme.border
    border.width: AppTheme.cardBorderWidth

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12

        Rectangle {
            width: 36
            height: 36
            radius: height / 2
            color: AppTheme.accentPale
            anchors.verticalCenter: parent.verticalCenter

            LineIcon {
                anchors.centerIn: parent
                name: card.iconName
                size: 20
                color: AppTheme.secondary
            }
        }

        Text {
            width: row.width - 36 - row.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: card.text
            color: AppTheme.textSecondary
            font.pixelSize: AppTheme.textNote
            lineHeight: 1.15
            wrapMode: Text.WordWrap
        }
    }
}
