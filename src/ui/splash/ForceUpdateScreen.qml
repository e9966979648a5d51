import QtQuick
import Talvik.Components
import Talvik.State

// Blocks the client when the backend declares the running version unsupported.
// Its only control installs the required version; it takes the keyboard focus
// as soon as it is shown, so Enter or Space starts the update.
Rectangle {
    id: screen
    objectName: "forceUpdateScreen"

    // The required version's record.
    property var version

    color: AppTheme.pageBackground

    Column {
        anchors.centerIn: parent
        width: 400
        spacing: 0

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 88
            height: 88
            radius: AppTheme.cornerTile
            color: AppTheme.tint(AppTheme.primary, 0.12)

            LineIcon {
                anchors.centerIn: parent
                name: "update"
                size: 44
                color: AppTheme.primary
            }
        }

        Item {
            width: 1
            height: 28
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("force_update_title")
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: AppTheme.text
            font.pixelSize: AppTheme.textHeadline
            font.weight: Font.Bold
        }

        Item {
            width: 1
            height: 12
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.3
            text: qsTrId("force_update_message_before") + (screen.version ? screen.version.latest : "")
                  + qsTrId("force_update_message_after")
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: AppTheme.textSecondary
            font.pixelSize: AppTheme.textBodyLarge
        }

        Item {
            width: 1
            height: 32
        }

        FilledButton {
            id: updateButton
            objectName: "force-update-button"
            width: parent.width
            text: qsTrId("force_update_button")
            onClicked: UpdateService.install(screen.version)
        }
    }

    Component.onCompleted: updateButton.forceActiveFocus()
}
