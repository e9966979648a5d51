import QtQuick

// A country's flag at 20 × 20 clipped to a circle; the letter disc while it
// loads and when it cannot be loaded.
Item {
    id: badge

    property string countryCode

    implicitWidth: 20
    implicitHeight: 20

    RoundedFlag {
        id: flag
        anchors.fill: parent
        radius: width / 2
        countryCode: badge.countryCode
    }

    FallbackBadge {
        anchors.fill: parent
        countryCode: badge.countryCode
        visible: flag.failed
    }
}
