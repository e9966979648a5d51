import QtQuick
import QtQuick.Layouts
import Talvik.Components

// One row of the features panel: the icon in a rounded tile, the title and
// the status, and the switch at the right. The whole row is one control
// (a check box for the switching rows, a button for the row that opens a
// page); it takes taps, Enter and Space once `active`.
Item {
    id: row

    property string icon
    property string title
    property string status
    property bool on: false
    // The row switches its feature (a check box) rather than opening a page.
    property bool toggles: true
    // The values have arrived, so taps act.
    property bool active: false
    signal activated

    implicitHeight: 52

    activeFocusOnTab: true
    Accessible.role: toggles ? Accessible.CheckBox : Accessible.Button
    Accessible.name: title
    Accessible.description: status
    Accessible.checkable: toggles
    Accessible.checked: toggles && on
    Accessible.focusable: true
    Accessible.onPressAction: row.activate()
    Accessible.onToggleAction: row.activate()
    Keys.onReturnPressed: row.activate()
    Keys.onEnterPressed: row.activate()
    Keys.onSpacePressed: row.activate()

    function activate() {
        if (row.active)
            row.activated();
    }

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.cornerLarge
        color: area.containsMouse && row.active ? AppTheme.hoverTint : "transparent"

        FocusRing {
            cornerRadius: AppTheme.cornerLarge
            visible: row.activeFocus
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 10
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: AppTheme.cornerLarge
            readonly property color tint: row.on ? AppTheme.accent : AppTheme.featureOff
            color: AppTheme.tint(tint, 0.12)

            LineIcon {
                anchors.centerIn: parent
                size: 20
                name: row.icon
                color: parent.tint
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            Text {
                Accessible.ignored: true
                Layout.fillWidth: true
                text: row.title
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.textNote
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            Text {
                Accessible.ignored: true
                Layout.fillWidth: true
                text: row.status
                color: row.on ? AppTheme.accent : AppTheme.featureOff
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.textSmall
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        MiniSwitch {
            on: row.on
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: row.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: row.activate()
    }
}
