import QtQuick
import Talvik.Components
import Talvik.TitleBar

// The look of the update link: an icon (a small spinner while checking) and
// the text in the state's colour. Underlined while hovered and shrunk while
// pressed, except while checking, when it takes no taps. A screen reader
// finds it as a link named by its text, busy while checking.
Item {
    id: link

    property int linkState: UpdateLinkModel.Idle
    property string text
    readonly property bool checking: linkState === UpdateLinkModel.Checking
    readonly property color stateColor: linkState === UpdateLinkModel.Available ? AppTheme.error
                                      : linkState === UpdateLinkModel.UpToDate ? AppTheme.success : AppTheme.accent
    signal tapped

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(row.implicitHeight, 18)

    objectName: "update-check-link"
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.focusable: visible && !checking
    Accessible.ignored: !visible
    Accessible.onPressAction: if (!checking) tapped()
    Keys.onReturnPressed: if (!checking) tapped()
    Keys.onEnterPressed: if (!checking) tapped()
    Keys.onSpacePressed: if (!checking) tapped()

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        scale: area.pressed && !link.checking ? 0.95 : 1
        transformOrigin: Item.Center

        Behavior on scale {
            NumberAnimation {
                duration: 120
            }
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14

            Spinner {
                visible: link.checking
                anchors.centerIn: parent
                width: 13
                height: 13
                strokeWidth: 1.5
                color: link.stateColor
            }

            LineIcon {
                visible: !link.checking
                anchors.centerIn: parent
                size: 14
                color: link.stateColor
                name: link.linkState === UpdateLinkModel.Available ? "update"
                    : link.linkState === UpdateLinkModel.UpToDate ? "checkCircle" : "refresh"
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: link.text
            color: link.stateColor
            font.pixelSize: AppTheme.textNote
            font.weight: link.linkState === UpdateLinkModel.Available ? Font.DemiBold : Font.Medium
            font.underline: area.containsMouse && !link.checking
            Accessible.ignored: true

            Behavior on color {
                ColorAnimation {
                    duration: 160
                }
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: !link.checking
        hoverEnabled: true
        cursorShape: link.checking ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: link.tapped()
    }

    FocusRing {
        cornerRadius: AppTheme.cornerTiny
    }
}
