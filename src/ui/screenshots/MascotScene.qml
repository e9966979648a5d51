import QtQuick
import Talvik.Components
import Talvik.Main

// The mascot in a box of the dashboard's size over its circle, for each
// tunnel status and with the flag ball at rest and half-way along its path;
// the globe alone, large, with a flag and dark. The tool gives the states
// and the flag picture.
Window {
    id: scene

    property url flagPicture

    width: 1280
    height: 679
    color: AppTheme.mainBackground

    component Cell: Item {
        default property alias content: box.data

        width: 300
        height: 300

        // The connection circle under the mascot: its box is 1.95 a - 180.
        Rectangle {
            width: (parent.width + 180) / 1.95
            height: width
            radius: width / 2
            anchors.centerIn: parent
            color: AppTheme.mainCard
            border.color: AppTheme.border
        }
        Item {
            id: box
            anchors.fill: parent
        }
    }

    Grid {
        x: 8
        y: 24
        columns: 4
        spacing: 16

        Cell { CatAnimation { objectName: "cat-disconnected"; anchors.fill: parent } }
        Cell { CatAnimation { objectName: "cat-connecting"; anchors.fill: parent } }
        Cell { CatAnimation { objectName: "cat-connected"; anchors.fill: parent } }
        Cell { CatAnimation { objectName: "cat-error"; anchors.fill: parent } }
        Cell { CatAnimation { objectName: "cat-rest"; anchors.fill: parent; flagSource: scene.flagPicture } }
        Cell { CatAnimation { objectName: "cat-rolling"; anchors.fill: parent; flagSource: scene.flagPicture } }
        Item {
            width: 300
            height: 300
            Sphere3D { anchors.centerIn: parent; diameter: 200; angle: 0.5; source: scene.flagPicture }
        }
        Item {
            width: 300
            height: 300
            Sphere3D { anchors.centerIn: parent; diameter: 200 }
        }
    }
}
