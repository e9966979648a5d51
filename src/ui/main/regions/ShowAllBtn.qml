import QtQuick
import Talvik.Components

// "Show all countries (n+)": lists every main row.
Item {
    id: button

    property int count
    signal tapped

    implicitHeight: 44
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onSpacePressed: tapped()

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: AppTheme.cornerMedium
        color: area.containsMouse ? AppTheme.tint(AppTheme.accent, 0.1) : AppTheme.tint(AppTheme.accent, 0.05)
    }

    Text {
        id: label
        Accessible.ignored: true
        anchors.centerIn: parent
        text: qsTrId("regions_show_all").arg(button.count)
        color: AppTheme.accent
        font.pixelSize: AppTheme.textNote
        font.weight: Font.Bold
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tapped()
    }

    FocusRing {
        cornerRadius: AppTheme.cornerMedium
    }
}
