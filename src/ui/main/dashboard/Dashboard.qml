import QtQuick
import QtQuick.Layouts
import Talvik.Components
import Talvik.Main

// The connection dashboard: a white card filling the area it is given
// (margins of 16 pixels at top, right and bottom) with the status bar, the
// connection circle and the features panel, the server or region card with
// the session's traffic, and the footer. Everything comes from the tunnel
// state and the main window's shared values through DashboardModel.
Item {
    id: dashboard

    // The mascot's place over the connection circle.
    readonly property alias catSlot: catArea.catSlot

    DashboardModel {
        id: dashboardModel
    }

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        radius: AppTheme.mainCardRadius
        color: AppTheme.mainCard
        // The mascot may reach past its circle, never past the card.
        clip: true

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 18
            spacing: 0

            StatusBar {
                Layout.fillWidth: true
                model: dashboardModel
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: 24
                spacing: 16

                CatArea {
                    id: catArea
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: dashboardModel
                }

                FeaturesPanel {
                    id: features
                    Layout.preferredWidth: 340
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 15
                    Layout.maximumHeight: Math.max(0, parent.height - 15)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.preferredHeight: 110
                spacing: 16

                ServerInfoCard {
                    visible: dashboardModel.card !== DashboardModel.NoCard
                    Layout.preferredWidth: 230
                    Layout.preferredHeight: 110
                    model: dashboardModel
                }

                TrafficPanel {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 110
                    model: dashboardModel
                }
            }

            Footer {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.preferredHeight: 40
                model: dashboardModel
            }
        }
    }

    InfoMessage {
        objectName: "featuresMessage"
        anchors.horizontalCenter: card.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        text: features.model.message
        shown: features.model.messageShown
    }
}
