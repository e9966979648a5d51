import QtQuick
import Talvik.Components
import Talvik.Main

// The card of the server or region in use (230 × 110): its flag and title,
// the external address while connected, and the connection quality. The
// model decides between the region's card and the server's and builds the
// record the quality indicator measures.
Rectangle {
    id: card

    required property DashboardModel model

    implicitWidth: 230
    implicitHeight: 110
    radius: AppTheme.cardRadius
    color: AppTheme.mainCard
    border.color: AppTheme.border
    border.width: AppTheme.cardBorderWidth

    Accessible.role: Accessible.Grouping
    Accessible.name: model.cardTitle

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Row {
            width: parent.width
            spacing: 8

            CountryBadge {
                anchors.verticalCenter: parent.verticalCenter
                countryCode: card.model.cardCountryCode
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 28
                text: card.model.cardTitle
                textFormat: Text.PlainText
                color: AppTheme.accent
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.textBodyLarge
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Text {
            visible: text.length > 0
            text: card.model.externalIpText
            textFormat: Text.PlainText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.textSmall
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // Eight pixels below the lines above: the column's four and four more.
        Item {
            width: quality.width
            height: quality.height + 4

            ConnectionQuality {
                id: quality
                y: 4
                server: card.model.qualityServer
                connected: card.model.connected
                initialLatency: card.model.initialLatency
            }
        }
    }
}
