import QtQuick
import Talvik.Components

// A small upper-case grey heading of the sidebar; a heading for screen
// readers, outside the Tab chain.
Text {
    topPadding: 12
    bottomPadding: 4
    leftPadding: 12
    color: AppTheme.hint
    font.pixelSize: AppTheme.textCaption
    font.weight: Font.Bold
    font.letterSpacing: 0.8
    font.capitalization: Font.AllUppercase
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
