import QtQuick

// A 38-unit amber circle with the letter of the signed-in user's e-mail; the
// e-mail itself is not shown.
Rectangle {
    property string letter

    width: 38
    height: 38
    radius: 19
    color: "#F59E0B"
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: parent.letter
        color: "white"
        font.pixelSize: 17
        font.weight: Font.Bold
    }
}
