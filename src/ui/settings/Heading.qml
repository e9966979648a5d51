import QtQuick
import Talvik.Components

// A heading inside a page; a heading for screen readers.
Text {
    color: AppTheme.text
    font.pixelSize: AppTheme.textLead
    font.weight: Font.Bold
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
