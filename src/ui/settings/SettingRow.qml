import QtQuick
import Talvik.Components

// A settings row: the title, the subtitle under it in small grey text, and
// the trailing control (`trailing`) at the right.
Item {
    id: row

    property string title
    property string subtitle
    property alias trailing: slot.data

    implicitHeight: Math.max(texts.implicitHeight, slot.childrenRect.height) + 24

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: slot.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            width: parent.width
            text: row.title
            wrapMode: Text.WordWrap
            color: AppTheme.text
            font.pixelSize: AppTheme.textBodyLarge
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
        Text {
            width: parent.width
            visible: row.subtitle.length > 0
            text: row.subtitle
            wrapMode: Text.WordWrap
            color: AppTheme.textSecondary
            font.pixelSize: AppTheme.textSmall
            Accessible.ignored: true
        }
    }

    Item {
        id: slot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
