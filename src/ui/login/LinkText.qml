import QtQuick

// Underlined text in the given colour, with a hand pointer, that runs its
// action on a click.
Text {
    id: link

    signal activated

    font.pixelSize: 14
    font.weight: Font.DemiBold
    font.underline: true

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: link.activated()
    }
}
