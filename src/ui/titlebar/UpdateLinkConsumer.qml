import QtQuick
import Talvik.State
import Talvik.TitleBar

// The update link bound to the version check: checks again on a tap, shows
// "Up to date" for a moment after a check it started found nothing, and
// installs a newer version.
UpdateLink {
    UpdateLinkModel {
        id: model
        updateCheck: UpdateCheckProvider
        onInstallRequested: version => UpdateService.install(version)
    }

    linkState: model.state
    text: model.text
    onTapped: model.tap()
}
