import QtQuick
import Talvik.Components

// A 1-unit line in the border colour.
Rectangle {
    implicitHeight: 1
    color: AppTheme.border
}
