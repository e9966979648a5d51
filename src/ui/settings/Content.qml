import QtQuick
import Talvik.Components
import Talvik.State

// The selected page, built afresh whenever the selection changes: a page
// keeps nothing across a change and reads what it shows when it is made.
Rectangle {
    id: content

    property int page: MainViewState.VpnPage
    // The sidebar: a page chosen while the keyboard focus is in it takes
    // the focus, so the next key acts on the page.
    property Item sidebar

    function sidebarHasFocus() {
        let item = content.Window.activeFocusItem;
        while (item && item !== content.sidebar)
            item = item.parent;
        return item !== null;
    }

    color: AppTheme.pageBackground

    Loader {
        id: loader
        objectName: "settingsContent"
        anchors.fill: parent
        onLoaded: if (content.sidebarHasFocus()) item.takeFocus()
        sourceComponent: {
            switch (content.page) {
            case MainViewState.VpnPage:
                return vpnPage;
            case MainViewState.DnsPage:
                return dnsPage;
            case MainViewState.KillSwitchPage:
                return killSwitchPage;
            case MainViewState.SplitPage:
                return splitPage;
            case MainViewState.PreferencesPage:
                return appPage;
            case MainViewState.LoggingPage:
                return logsPage;
            default:
                return aboutPage;
            }
        }
    }

    Component {
        id: vpnPage
        VpnPage {}
    }
    Component {
        id: dnsPage
        DnsPage {}
    }
    Component {
        id: killSwitchPage
        KillSwitchPage {}
    }
    Component {
        id: splitPage
        SplitPage {}
    }
    Component {
        id: appPage
        AppPage {}
    }
    Component {
        id: logsPage
        LogsPage {}
    }
    Component {
        id: aboutPage
        AboutPage {}
    }
}
