import QtQuick
import Talvik.Components

// A network of the list: its text in a monospaced font in a rounded chip,
// with a close mark that removes it.
Rectangle {
    id: chip

    property string text
    signal remove

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 32
    radius: height / 2
    color: AppTheme.tint(AppTheme.primary, 0.08)
    border.color: AppTheme.tint(AppTheme.primary, 0.4)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: AppTheme.text
            font.family: AppTheme.monospaceFamily
            font.pixelSize: AppTheme.textNote
            Accessible.ignored: true
        }

        Item {
            id: close
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTrId("settings_split_remove").arg(chip.text)
            Accessible.onPressAction: chip.remove()
            Keys.onReturnPressed: chip.remove()
            Keys.onEnterPressed: chip.remove()
            Keys.onSpacePressed: chip.remove()

            LineIcon {
                anchors.centerIn: parent
                name: "cross"
                size: 12
                color: AppTheme.textSecondary
            }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: chip.remove()
            }
            FocusRing {
                cornerRadius: parent.height / 2
            }
        }
    }
}
