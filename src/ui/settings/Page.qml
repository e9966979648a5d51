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
    // A wish to focus the first control, kept until the body is shown.
    property bool focusWanted: false

    // Gives the keyboard focus to the first control of the body, now or, if
    // the body is still loading, as soon as it is shown.
    function takeFocus() {
        page.focusWanted = true;
        page.focusFirstControl();
    }

    function focusFirstControl() {
        if (!page.focusWanted || page.loading)
            return;
        const first = page.nextItemInFocusChain(true);
        let inside = first;
        while (inside && inside !== page)
            inside = inside.parent;
        if (!inside)
            return;
        page.focusWanted = false;
        first.forceActiveFocus(Qt.TabFocusReason);
    }

    // Later, once the body shown by the change has its values.
    onLoadingChanged: Qt.callLater(focusFirstControl)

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
            font.pixelSize: AppTheme.textHeadline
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
            font.pixelSize: AppTheme.textBody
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

    FocusInView {
        flickable: scroller
        content: column
    }
}
