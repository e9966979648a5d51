import QtQuick
import QtQuick.Controls.Basic

// The theme's single-line text field: filled, rounded, bordered; the border
// turns primary and thicker with focus and takes the error colour while
// `error` is set. `label` is shown inside while the field is empty and is
// the field's name for screen readers. Enter runs `accepted`.
TextField {
    id: field

    property string label
    property bool error: false

    implicitHeight: 44
    leftPadding: 14
    rightPadding: 14
    placeholderText: label
    placeholderTextColor: AppTheme.hint
    color: AppTheme.text
    selectByMouse: true
    font.pixelSize: AppTheme.textBody
    activeFocusOnTab: enabled
    Accessible.name: label

    background: Rectangle {
        radius: AppTheme.textFieldRadius
        color: AppTheme.cardFill
        border.color: field.error ? AppTheme.error : field.activeFocus ? AppTheme.primary : AppTheme.border
        border.width: field.activeFocus ? AppTheme.textFieldFocusedBorderWidth : AppTheme.textFieldBorderWidth
    }
}
