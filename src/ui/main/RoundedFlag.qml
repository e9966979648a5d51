import QtQuick
import Talvik.Main
import Qt5Compat.GraphicalEffects

// A flag picture from the flag-image service, cropped to this item's size
// with rounded corners. `failed` tells the owner to draw its letter fallback
// (while loading as well, so nothing blank is ever shown).
Item {
    id: flag

    property string countryCode
    property real radius: 0
    // 40 for rows and badges, 160 for the globe.
    property int pictureWidth: 40
    readonly property bool failed: picture.status !== Image.Ready

    Image {
        id: picture
        anchors.fill: parent
        visible: false
        source: flag.pictureWidth === 160 ? FlagImages.large(flag.countryCode)
                                          : FlagImages.small(flag.countryCode)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
    }

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: flag.radius
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        source: picture
        maskSource: shape
        visible: !flag.failed
    }
}
