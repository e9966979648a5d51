import QtQuick
import QtQuick.Window

// The root window. Until the screens exist it shows the product name.
Window {
    width: 1280
    height: 679
    minimumWidth: 1100
    minimumHeight: 560
    title: "Talvik VPN"
    color: "#F5F7FA"

    Text {
        anchors.centerIn: parent
        text: "Talvik VPN"
        font.pixelSize: 32
        color: "#111827"
    }
}
