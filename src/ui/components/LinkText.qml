import QtQuick
import Talvik.Components

// Underlined text in the given colour, with a hand pointer, that runs
// `activated` on a click. A screen reader finds it as a link named by its
// text (`accessibleName` to say more); Tab reaches it and Enter, Return or
// Space follow it. The text is always plain.
Text {
    id: link

    property string accessibleName: text
    signal activated

    font.pixelSize: AppTheme.textBody
    font.weight: Font.DemiBold
    font.underline: true
    textFormat: Text.PlainText

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Link
    Accessible.name: accessibleName
    Accessible.focusable: enabled && visible
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Keys.onSpacePressed: activated()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: link.activated()
    }

    FocusRing {
        cornerRadius: AppTheme.cornerTiny
    }
}
