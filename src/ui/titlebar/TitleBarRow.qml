import QtQuick
import QtQuick.Layouts
import Talvik.Components
import Talvik.TitleBar

// The row both title bars share: the whole bar moves the window when dragged
// and maximises or restores it on a double click; icon, title, an optional
// piece before the window buttons, then minimise, maximise and close.
Item {
    id: bar

    // Shown before the window buttons, followed by a 12-pixel gap.
    property alias trailing: trailingSlot.data
    property bool trailingShown: false

    implicitHeight: AppTheme.titleBarHeight

    WindowControls {
        id: controls
        window: bar.Window.window
    }

    // The move starts only once the pointer has moved a little while
    // pressed: a move started on the press itself would swallow the second
    // click of a double click.
    MouseArea {
        property point pressedAt

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        // Moves the window, not a control: keyboard users move windows
        // through the window system.
        Accessible.ignored: true
        onPressed: mouse => pressedAt = Qt.point(mouse.x, mouse.y)
        onPositionChanged: mouse => {
            if (pressed && (Math.abs(mouse.x - pressedAt.x) > 3 || Math.abs(mouse.y - pressedAt.y) > 3))
                controls.startMove();
        }
        onDoubleClicked: controls.toggleMaximisedFromBar()
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 4
        spacing: 0

        Item {
            Layout.preferredWidth: 16
        }

        // The icon's own picture has corners rounded by 4 at this size.
        Image {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            source: "qrc:/assets/icon.png"
            sourceSize.width: 44
            sourceSize.height: 44
            smooth: true
            mipmap: true
        }

        Item {
            Layout.preferredWidth: 8
        }

        Text {
            text: qsTrId("title_bar_title")
            Accessible.role: Accessible.TitleBar
            Accessible.name: text
            color: AppTheme.text
            font.pixelSize: AppTheme.textBodyLarge
            font.weight: Font.DemiBold
        }

        Item {
            Layout.fillWidth: true
        }

        Item {
            id: trailingSlot
            visible: bar.trailingShown
            Layout.preferredWidth: childrenRect.width
            Layout.preferredHeight: childrenRect.height
            Layout.rightMargin: 12
        }

        WinBtn {
            objectName: "titlebar-minimize"
            icon: "dash"
            accessibleName: qsTrId("title_bar_minimize")
            onClicked: controls.minimise()
        }

        WinBtn {
            objectName: "titlebar-maximize"
            icon: "square"
            accessibleName: controls.buttonMaximised ? qsTrId("title_bar_restore") : qsTrId("title_bar_maximize")
            onClicked: controls.pressMaximiseButton()
        }

        WinBtn {
            objectName: "titlebar-close"
            icon: "cross"
            isClose: true
            accessibleName: qsTrId("title_bar_close")
            onClicked: controls.close()
        }
    }
}
