import QtQuick
import Talvik.Components

// A settings row with a switch; the whole row is one focus stop and one
// check box for screen readers. Until the value is `known`, the switch's
// place is an empty 48 × 28 blank. A tap, Enter or Space reports the new
// position; the page shows it at once.
SettingRow {
    id: toggle

    property bool checked: false
    property bool known: true
    signal toggled(bool on)

    function flip() {
        if (known)
            toggled(!checked);
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: flip()
    Accessible.onToggleAction: flip()
    Keys.onReturnPressed: flip()
    Keys.onEnterPressed: flip()
    Keys.onSpacePressed: flip()

    trailing: Item {
        width: 48
        height: 28

        ToggleSwitch {
            visible: toggle.known
            checked: toggle.checked
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: toggle.flip()
    }

    FocusRing {
        cornerRadius: AppTheme.cornerSmall
    }
}
