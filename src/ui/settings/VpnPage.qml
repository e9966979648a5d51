import QtQuick
import Talvik.Settings

// The VPN settings page: the fixed protocol facts, keepalive and MTU.
Page {
    id: page

    title: qsTrId("settings_nav_vpn")
    description: qsTrId("settings_vpn_description")
    loading: !vm.loaded

    VpnPageModel {
        id: vm
        Component.onCompleted: vm.load()
    }

    InfoItem {
        width: parent.width
        label: qsTrId("settings_protocol")
        value: qsTrId("settings_protocol_value")
    }
    Divider {
        width: parent.width
    }
    InfoItem {
        width: parent.width
        label: qsTrId("settings_encryption")
        value: "ChaCha20-Poly1305"
    }
    Divider {
        width: parent.width
    }
    InfoItem {
        width: parent.width
        label: qsTrId("settings_key_exchange")
        value: "Curve25519"
    }
    Divider {
        width: parent.width
    }
    SelectItem {
        objectName: "settings-keepalive"
        width: parent.width
        label: qsTrId("settings_keepalive")
        description: qsTrId("settings_keepalive_description")
        options: vm.keepaliveLabels
        currentIndex: vm.keepaliveIndex
        onChosen: index => vm.chooseKeepalive(index)
    }
    Divider {
        width: parent.width
    }
    SelectItem {
        objectName: "settings-mtu"
        width: parent.width
        label: qsTrId("settings_mtu")
        description: qsTrId("settings_mtu_description")
        options: vm.mtuLabels
        currentIndex: vm.mtuIndex
        onChosen: index => vm.chooseMtu(index)
    }
    RestartHint {
        width: parent.width
    }
}
