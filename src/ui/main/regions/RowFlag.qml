import QtQuick
import Talvik.Main
import Talvik.Components

// A region row's flag, 33 × 26 with rounded corners; a grey box with the
// country code's letters while it loads or when it cannot be loaded.
Item {
    id: flag

    property string countryCode

    implicitWidth: 33
    implicitHeight: 26

    RoundedFlag {
        id: picture
        anchors.fill: parent
        radius: AppTheme.cornerFlag
        countryCode: flag.countryCode
    }

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.cornerFlag
        color: AppTheme.flagFallback
        visible: picture.failed

        Text {
            anchors.centerIn: parent
            text: FlagImages.letters(flag.countryCode)
            color: AppTheme.textOnPrimary
            font.pixelSize: AppTheme.textCaption
            font.weight: Font.Bold
        }
    }
}
