import QtQuick
import Talvik.Main

// A flag picture from the flag-image service, cropped to this item's size
// with rounded corners. `failed` tells the owner to draw its letter fallback
// (while loading as well, so nothing blank is ever shown).
FlagPicture {
    id: flag

    property string countryCode
    // 40 for rows and badges, 160 for the globe.
    property int pictureWidth: 40
    readonly property bool failed: !ready

    source: pictureWidth === 160 ? FlagImages.large(countryCode) : FlagImages.small(countryCode)
}
