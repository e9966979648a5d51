import QtQuick
import Talvik.Main
import Talvik.Components

// A grey disc with the country code's first two letters: the flag badge when
// its picture cannot be loaded.
Rectangle {
    id: badge

    property string countryCode

    implicitWidth: 20
    implicitHeight: 20
    radius: width / 2
    color: AppTheme.flagFallback

    Text {
        anchors.centerIn: parent
        text: FlagImages.letters(badge.countryCode)
        color: AppTheme.textOnPrimary
        font.pixelSize: AppTheme.textBadge
        font.weight: Font.Bold
    }
}
