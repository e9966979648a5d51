import QtQuick
import QtQuick.Layouts
import Talvik.Components
import Talvik.Main
import Talvik.TitleBar

// The dashboard's last line: the protocol, the version and the update link.
Item {
    id: footer

    required property DashboardModel model

    implicitHeight: 40

    RowLayout {
        anchors.fill: parent
        spacing: 8

        LineIcon {
            size: 16
            name: "shield"
            color: AppTheme.textSecondary
            strokeWidth: 1.8
        }

        Text {
            text: qsTrId("dashboard_protocol")
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.textNote
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            Layout.fillWidth: true
        }

        Text {
            text: footer.model.versionText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.textNote
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        UpdateLinkConsumer {
            // 16 pixels after the version.
            Layout.leftMargin: 8
        }
    }
}
