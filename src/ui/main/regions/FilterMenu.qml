import QtQuick
import QtQuick.Controls.Basic
import Talvik.Components

// The filter button's pop-up menu: the fast-only filter (a filled check
// while on, an empty circle while off) and "Reset filters". Dismissing it
// changes nothing.
Menu {
    id: menu

    property bool fastOnly: false
    // The control to give the keyboard focus back to once the menu closes:
    // the button that opened it from the keyboard, none after a click.
    property Item returnFocusTo: null
    signal fastOnlyToggled
    signal resetChosen

    onClosed: {
        if (returnFocusTo)
            returnFocusTo.forceActiveFocus(Qt.PopupFocusReason);
    }

    padding: 6
    background: Rectangle {
        implicitWidth: 240
        radius: AppTheme.cornerLarge
        color: AppTheme.mainCard
        border.color: AppTheme.border
    }

    component Entry: MenuItem {
        id: entry
        property string iconName
        property bool iconFilled: false
        property color iconColor: AppTheme.disconnected

        implicitHeight: 40
        leftPadding: 12
        // The mark in the row says whether the filter is on; the style's own
        // check would be drawn over it.
        indicator: null
        contentItem: Row {
            spacing: 10
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                LineIcon {
                    name: entry.iconName
                    size: 18
                    color: entry.iconColor
                    filled: entry.iconFilled
                }
                // A filled mark carries a white check.
                LineIcon {
                    visible: entry.iconFilled
                    anchors.centerIn: parent
                    name: "check"
                    size: 12
                    strokeWidth: 3
                    color: AppTheme.textOnPrimary
                }
            }
            Text {
                Accessible.ignored: true
                anchors.verticalCenter: parent.verticalCenter
                text: entry.text
                color: AppTheme.text
                font.pixelSize: AppTheme.textBody
            }
        }
        background: Rectangle {
            radius: AppTheme.cornerSmall
            color: entry.highlighted ? AppTheme.tint(AppTheme.ink, 0.05) : "transparent"
        }
    }

    Entry {
        objectName: "regions-filter-fast"
        text: qsTrId("regions_fast_only")
        checkable: true
        checked: menu.fastOnly
        iconName: "circle"
        iconFilled: menu.fastOnly
        iconColor: menu.fastOnly ? AppTheme.accent : AppTheme.unlitBar
        onTriggered: menu.fastOnlyToggled()
    }

    MenuSeparator {
        contentItem: Rectangle {
            implicitHeight: 1
            color: AppTheme.border
        }
    }

    Entry {
        objectName: "regions-filter-reset"
        text: qsTrId("regions_reset_filters")
        iconName: "refresh"
        onTriggered: menu.resetChosen()
    }
}
