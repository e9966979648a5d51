import QtQuick
import QtQuick.Controls.Basic
import Talvik.Components

// A settings page: the title, the description under it in the secondary
// colour, then the body in a vertically scrolling area. While `loading`, a
// centred progress indicator stands in for the body. A control that takes
// keyboard focus is scrolled into view.
Item {
    id: page

    property string title
    property string description
    property bool loading: false
    default property alias body: column.data

    Column {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        anchors.topMargin: 32
        spacing: 6

        Text {
            width: parent.width
            text: page.title
            wrapMode: Text.WordWrap
            color: AppTheme.text
            font.pixelSize: 26
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            visible: page.description.length > 0
            text: page.description
            wrapMode: Text.WordWrap
            color: AppTheme.textSecondary
            font.pixelSize: 14
        }
    }

    Spinner {
        anchors.centerIn: scroller
        visible: page.loading
    }

    Flickable {
        id: scroller
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: 20
        visible: !page.loading
        clip: true
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 40
            width: scroller.width - 80
            bottomPadding: 32
            spacing: 12
        }
    }

    // Keeps the focused control of the body in view.
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const item = page.Window.window ? page.Window.window.activeFocusItem : null;
            let inside = item;
            while (inside && inside !== column)
                inside = inside.parent;
            if (!inside)
                return;
            const top = column.mapFromItem(item, 0, 0).y;
            const bottom = top + item.height;
            if (top < scroller.contentY)
                scroller.contentY = Math.max(0, top - 12);
            else if (bottom > scroller.contentY + scroller.height)
                scroller.contentY = bottom - scroller.height + 12;
        }
    }
}
