import QtQuick
import Talvik.State

// The title bar of the main screen: offers a newer version when the version
// check found one, until the user dismisses the offer for this title bar.
TitleBarRow {
    id: bar

    property bool updateDismissed: false

    trailingShown: UpdateCheckProvider.hasNewer && !updateDismissed

    trailing: UpdatePill {
        objectName: "updatePill"
        version: UpdateCheckProvider.newer
        onUpdateClicked: UpdateService.install(UpdateCheckProvider.newer)
        onDismissClicked: bar.updateDismissed = true
    }
}
