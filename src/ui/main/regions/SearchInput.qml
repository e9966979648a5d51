import QtQuick
import QtQuick.Controls.Basic
import Talvik.Components

// The search box: a search icon and the hint; every change of the text is
// reported. It has no clear button.
Rectangle {
    id: box

    property alias text: field.text
    signal edited(string text)

    implicitHeight: 53
    radius: AppTheme.cornerXLarge
    color: AppTheme.mainCard
    border.width: field.activeFocus ? AppTheme.focusRingWidth : 1
    border.color: field.activeFocus ? AppTheme.focusRing : AppTheme.border

    LineIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 18
        color: AppTheme.hint
    }

    TextField {
        id: field
        objectName: "regions-search"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: qsTrId("regions_search_hint")
        placeholderTextColor: AppTheme.hint
        color: AppTheme.text
        font.pixelSize: AppTheme.textBody
        background: null
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: qsTrId("regions_search_hint")
        Accessible.searchEdit: true
        onTextEdited: box.edited(text)
    }
}
