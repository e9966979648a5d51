import QtQuick
import Talvik.Components

// One region row: flag, name and subtitle, the latency for available
// regions, and the favourite star. The pinned current-connection row has an
// accent-tinted face; unavailable regions are faded and not highlighted.
Item {
    id: tile

    // The region's identity; it names the star for test drivers.
    property string slug
    property string displayName
    property string countryCode
    property string subtitle
    property string latencyText
    property var latency
    property bool available: true
    property bool favourite: false
    property bool current: false
    property bool pinned: false
    property string accessibleName
    signal tapped
    signal starTapped

    implicitHeight: 60
    opacity: available ? 1 : 0.55
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: subtitle
    Accessible.selectable: true
    Accessible.selected: current
    Accessible.onPressAction: tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onSpacePressed: tapped()

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.cornerLarge
        color: tile.pinned ? AppTheme.tint(AppTheme.accent, area.containsMouse ? 0.12 : 0.08)
                           : area.containsMouse && tile.available ? AppTheme.tint(AppTheme.ink, 0.04)
                                                                  : "transparent"
        border.width: tile.pinned ? 1 : 0
        border.color: AppTheme.tint(AppTheme.accent, 0.35)
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: tile.available ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: tile.tapped()
    }

    RowFlag {
        id: flag
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        countryCode: tile.countryCode
    }

    Column {
        anchors.left: flag.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            Accessible.ignored: true
            width: parent.width
            text: tile.displayName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: tile.current ? AppTheme.accent : AppTheme.text
            font.pixelSize: AppTheme.textBodyLarge
            font.weight: Font.Bold
        }
        Text {
            Accessible.ignored: true
            width: parent.width
            text: tile.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: tile.pinned ? AppTheme.accent : AppTheme.textSecondary
            font.pixelSize: AppTheme.textSmall
        }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            Accessible.ignored: true
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.available && tile.latencyText !== ""
            text: tile.latencyText
            color: AppTheme.textSecondary
            font.pixelSize: AppTheme.textSmall
            font.weight: Font.DemiBold
        }
        SignalBars {
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.available
            latency: tile.latency
        }
        StarBtn {
            objectName: (tile.pinned ? "pinned-star-" : "region-star-") + tile.slug
            anchors.verticalCenter: parent.verticalCenter
            // A Tab stop only where its row is one.
            activeFocusOnTab: tile.activeFocusOnTab
            favourite: tile.favourite
            onTapped: tile.starTapped()
        }
    }

    FocusRing {
        cornerRadius: AppTheme.cornerLarge
    }
}
