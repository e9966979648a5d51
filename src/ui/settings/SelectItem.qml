import QtQuick
import QtQuick.Controls.Basic
import Talvik.Components

// A label at the left and a drop-down of the options' labels at the right,
// the description under them in small grey text. Choosing an option reports
// its index; closing the drop-down without a choice reports nothing.
Item {
    id: item

    property string label
    property string description
    property var options: []
    property int currentIndex: -1
    signal chosen(int index)

    implicitHeight: texts.implicitHeight + 24

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: box.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            Accessible.ignored: true
            width: parent.width
            text: item.label
            wrapMode: Text.WordWrap
            color: AppTheme.text
            font.pixelSize: AppTheme.textBodyLarge
            font.weight: Font.DemiBold
        }
        Text {
            Accessible.ignored: true
            width: parent.width
            visible: item.description.length > 0
            text: item.description
            wrapMode: Text.WordWrap
            color: AppTheme.textSecondary
            font.pixelSize: AppTheme.textSmall
        }
    }

    ComboBox {
        id: box
        objectName: "selectBox"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 170
        height: 40
        model: item.options
        currentIndex: item.currentIndex
        activeFocusOnTab: true
        Accessible.name: item.label
        Accessible.description: item.description
        font.pixelSize: AppTheme.textBody
        onActivated: index => item.chosen(index)

        background: Rectangle {
            radius: AppTheme.cornerMedium
            color: AppTheme.cardFill
            border.color: box.activeFocus ? AppTheme.focusRing : AppTheme.border
            border.width: box.activeFocus ? AppTheme.focusRingWidth : 1
        }

        contentItem: Text {
            leftPadding: 12
            rightPadding: 32
            text: box.displayText
            color: AppTheme.text
            font: box.font
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        indicator: LineIcon {
            x: box.width - width - 12
            y: (box.height - height) / 2
            name: "chevronDown"
            size: 16
            color: AppTheme.textSecondary
        }
    }
}
