import QtQuick
import Talvik.Components
import Talvik.Main

// The current tunnel session's traffic: received and sent bytes.
Rectangle {
    id: panel

    required property DashboardModel model

    implicitHeight: 110
    radius: AppTheme.cardRadius
    color: AppTheme.mainCard
    border.color: AppTheme.border
    border.width: AppTheme.cardBorderWidth

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Text {
            text: qsTrId("dashboard_current_session")
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.textNote
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Row {
            spacing: 24

            TrafStat {
                icon: "arrowDown"
                iconColor: AppTheme.accent
                value: panel.model.downloaded
                caption: qsTrId("dashboard_downloaded")
            }

            TrafStat {
                icon: "arrowUp"
                iconColor: AppTheme.connecting
                value: panel.model.uploaded
                caption: qsTrId("dashboard_uploaded")
            }
        }
    }
}
