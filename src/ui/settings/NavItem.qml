import QtQuick
import Talvik.Components

// A rounded entry of the sidebar. The selected page's entry is dark with
// white text, the others dark text on a light hover background. An outside
// link (`external`) is never selected and shows an open-in-new mark.
Rectangle {
    id: item

    property string title
    property bool selected: false
    property bool external: false
    signal clicked

    implicitHeight: 38
    radius: AppTheme.cornerMedium
    color: selected ? AppTheme.navSelectedFill : area.containsMouse ? AppTheme.tint(AppTheme.text, 0.05) : "transparent"

    activeFocusOnTab: true
    Accessible.role: external ? Accessible.Link : Accessible.PageTab
    Accessible.name: title
    Accessible.selectable: !external
    Accessible.selected: selected
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: mark.visible ? mark.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: item.title
        elide: Text.ElideRight
        color: item.selected ? AppTheme.textOnPrimary : AppTheme.text
        font.pixelSize: AppTheme.textBody
        font.weight: item.selected ? Font.DemiBold : Font.Medium
        Accessible.ignored: true
    }

    LineIcon {
        id: mark
        visible: item.external
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "openInNew"
        size: 15
        color: AppTheme.textSecondary
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: item.clicked()
    }

    FocusRing {
        cornerRadius: item.radius
    }
}
