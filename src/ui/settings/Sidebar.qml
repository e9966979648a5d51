import QtQuick
import QtQuick.Controls.Basic
import Talvik.Components
import Talvik.Settings
import Talvik.State

// The settings sidebar: the avatar, a line, the scrolling list of sections,
// pages and outside links, a line, and the sign-out entry.
Rectangle {
    id: sidebar

    required property SettingsPanelModel panelModel
    readonly property int selected: MainViewState.settingsIndex.value

    function select(page) {
        MainViewState.settingsIndex.value = page;
    }

    color: AppTheme.cardFill

    Avatar {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.top: parent.top
        anchors.topMargin: 20
        letter: sidebar.panelModel.avatarLetter
    }

    Rectangle {
        id: topLine
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: avatar.bottom
        anchors.topMargin: 20
        height: 1
        color: AppTheme.border
    }

    ScrollView {
        id: scroller
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topLine.bottom
        anchors.bottom: bottomLine.top
        clip: true
        contentWidth: availableWidth

        Column {
            id: entries
            width: scroller.availableWidth
            topPadding: 12
            bottomPadding: 12
            leftPadding: 12
            rightPadding: 12
            spacing: 2

            SectionLabel {
                text: qsTrId("settings_section_connection")
            }
            NavItem {
                objectName: "settings-nav-vpn"
                width: parent.width - 24
                title: qsTrId("settings_nav_vpn")
                selected: sidebar.selected === MainViewState.VpnPage
                onClicked: sidebar.select(MainViewState.VpnPage)
            }
            NavItem {
                objectName: "settings-nav-dns"
                width: parent.width - 24
                title: qsTrId("settings_nav_dns")
                selected: sidebar.selected === MainViewState.DnsPage
                onClicked: sidebar.select(MainViewState.DnsPage)
            }
            NavItem {
                objectName: "settings-nav-killswitch"
                width: parent.width - 24
                title: qsTrId("settings_nav_kill_switch")
                selected: sidebar.selected === MainViewState.KillSwitchPage
                onClicked: sidebar.select(MainViewState.KillSwitchPage)
            }
            NavItem {
                objectName: "settings-nav-split"
                width: parent.width - 24
                title: qsTrId("settings_nav_split")
                selected: sidebar.selected === MainViewState.SplitPage
                onClicked: sidebar.select(MainViewState.SplitPage)
            }
            SectionLabel {
                text: qsTrId("settings_section_app")
            }
            NavItem {
                objectName: "settings-nav-preferences"
                width: parent.width - 24
                title: qsTrId("settings_nav_preferences")
                selected: sidebar.selected === MainViewState.PreferencesPage
                onClicked: sidebar.select(MainViewState.PreferencesPage)
            }
            NavItem {
                objectName: "settings-nav-logging"
                width: parent.width - 24
                title: qsTrId("settings_nav_logging")
                selected: sidebar.selected === MainViewState.LoggingPage
                onClicked: sidebar.select(MainViewState.LoggingPage)
            }
            SectionLabel {
                text: qsTrId("settings_section_help")
            }
            NavItem {
                objectName: "settings-nav-about"
                width: parent.width - 24
                title: qsTrId("settings_nav_about")
                selected: sidebar.selected === MainViewState.AboutPage
                onClicked: sidebar.select(MainViewState.AboutPage)
            }
            ExtNavItem {
                objectName: "settings-link-faq"
                width: parent.width - 24
                title: qsTrId("settings_nav_faq")
                onClicked: sidebar.panelModel.openFaq()
            }
            ExtNavItem {
                objectName: "settings-link-support"
                width: parent.width - 24
                title: qsTrId("settings_nav_support")
                onClicked: sidebar.panelModel.openSupport()
            }
        }
    }

    FocusInView {
        flickable: scroller.contentItem
        content: entries
    }

    Rectangle {
        id: bottomLine
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: logout.top
        anchors.bottomMargin: 8
        height: 1
        color: AppTheme.border
    }

    LogoutItem {
        id: logout
        objectName: "settings-logout"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        onClicked: sidebar.panelModel.signOut()
    }
}
