import QtQuick
import Talvik.Components

// A selectable card: a radio mark, the title in bold and the subtitle under
// it. The selected card has a filled mark, a border and a light tint in the
// primary colour. The card's head is one focus stop and one radio button for
// screen readers; `extra` (optional) is shown under the head, with its own
// controls.
Rectangle {
    id: card

    property string title
    property string subtitle
    property bool selected: false
    property bool monospacedSubtitle: false
    property alias extra: extraSlot.data
    signal clicked

    implicitHeight: column.implicitHeight + 28
    radius: AppTheme.cornerLarge
    color: selected ? AppTheme.tint(AppTheme.primary, 0.06) : AppTheme.pageBackground
    border.color: selected ? AppTheme.primary : AppTheme.border
    border.width: selected ? 1.5 : 1

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: extraSlot.height > 0 ? 12 : 0

        Item {
            id: head
            width: parent.width
            height: Math.max(mark.height, texts.implicitHeight)

            activeFocusOnTab: true
            Accessible.role: Accessible.RadioButton
            Accessible.name: card.title
            Accessible.description: card.subtitle
            Accessible.checkable: true
            Accessible.checked: card.selected
            Accessible.onPressAction: card.clicked()
            Keys.onReturnPressed: card.clicked()
            Keys.onEnterPressed: card.clicked()
            Keys.onSpacePressed: card.clicked()

            Rectangle {
                id: mark
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                radius: height / 2
                color: "transparent"
                border.color: card.selected ? AppTheme.primary : AppTheme.radioMarkOff
                border.width: 2

                Rectangle {
                    anchors.centerIn: parent
                    visible: card.selected
                    width: 10
                    height: 10
                    radius: height / 2
                    color: AppTheme.primary
                }
            }

            Column {
                id: texts
                anchors.left: mark.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    text: card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: AppTheme.text
                    font.pixelSize: AppTheme.textBodyLarge
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
                Text {
                    width: parent.width
                    visible: card.subtitle.length > 0
                    text: card.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: AppTheme.textSecondary
                    font.pixelSize: AppTheme.textNote
                    font.family: card.monospacedSubtitle ? AppTheme.monospaceFamily : AppTheme.fontFamily
                    Accessible.ignored: true
                }
            }

            MouseArea {
                anchors.fill: parent
                anchors.margins: -14
                cursorShape: Qt.PointingHandCursor
                onClicked: card.clicked()
            }

            FocusRing {
                cornerRadius: AppTheme.cornerSmall
            }
        }

        Item {
            id: extraSlot
            width: parent.width
            height: childrenRect.height
        }
    }
}
