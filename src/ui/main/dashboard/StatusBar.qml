import QtQuick
import QtQuick.Layouts
import Talvik.Components
import Talvik.Main

// The dashboard's top line: the state icon in a tinted circle, the title in
// the state colour and the subtitle, and the button the state offers.
Item {
    id: bar

    required property DashboardModel model
    readonly property color stateColor: {
        switch (model.status) {
        case DashboardModel.Connected:
            return AppTheme.accent;
        case DashboardModel.Connecting:
            return AppTheme.connecting;
        case DashboardModel.Failed:
            return AppTheme.failure;
        default:
            return AppTheme.disconnected;
        }
    }
    readonly property string iconName: model.status === DashboardModel.Connected ? "lock"
                                     : model.status === DashboardModel.Connecting ? "lockClock" : "lockOpen"

    implicitHeight: 52

    RowLayout {
        anchors.fill: parent
        spacing: 14

        Rectangle {
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            radius: height / 2
            color: AppTheme.tint(bar.stateColor, 0.12)

            LineIcon {
                anchors.centerIn: parent
                size: 26
                name: bar.iconName
                color: bar.stateColor
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            // The connection state: its accessible name follows the state,
            // so a screen reader hears each change.
            Text {
                objectName: "dashboard-status"
                Layout.fillWidth: true
                text: bar.model.title
                textFormat: Text.PlainText
                color: bar.stateColor
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.textStatus
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Text {
                objectName: "dashboard-status-detail"
                Layout.fillWidth: true
                text: bar.model.subtitle
                textFormat: Text.PlainText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.textBody
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        ActionBtn {
            objectName: "dashboard-connect"
            visible: bar.model.button !== DashboardModel.NoButton
            text: bar.model.buttonText
            danger: bar.model.button === DashboardModel.DisconnectButton
            onActivated: bar.model.pressButton()
        }
    }
}
