import QtQuick
import Talvik.Components

// A text that cross-fades to its new value in 300 ms when it changes.
Item {
    id: root

    property string text
    property color color
    property int pixelSize: AppTheme.textBody
    property int weight: Font.Normal
    property real lineHeight: 1.0

    implicitHeight: Math.max(current.implicitHeight, previous.opacity > 0 ? previous.implicitHeight : 0)

    onTextChanged: {
        previous.text = current.text;
        previous.opacity = 1;
        current.text = root.text;
        current.opacity = 0;
        fade.restart();
    }

    Text {
        id: previous
        width: root.width
        opacity: 0
        color: root.color
        font.pixelSize: root.pixelSize
        font.weight: root.weight
        lineHeight: root.lineHeight
        wrapMode: Text.WordWrap
    }

    Text {
        id: current
        width: root.width
        text: root.text
        color: root.color
        font.pixelSize: root.pixelSize
        font.weight: root.weight
        lineHeight: root.lineHeight
        wrapMode: Text.WordWrap
    }

    ParallelAnimation {
        id: fade
        NumberAnimation {
            target: current
            property: "opacity"
            to: 1
            duration: 300
        }
        NumberAnimation {
            target: previous
            property: "opacity"
            to: 0
            duration: 300
        }
    }
}
