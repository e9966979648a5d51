pragma Singleton
import QtQuick

// The one light theme of the client. Screens draw with these values and add
// their own state colours on top.
QtObject {
    // Typeface: every text, all weights 200 to 900, upright and italic.
    readonly property string fontFamily: "Nunito"

    readonly property color primary: "#4FBCB6"
    readonly property color textOnPrimary: "#FFFFFF"
    readonly property color secondary: "#3AA39D"
    readonly property color error: "#EF4444"
    readonly property color textOnError: "#FFFFFF"
    readonly property color text: "#111827"
    readonly property color textSecondary: "#6B7280"
    readonly property color hint: "#9CA3AF"
    readonly property color pageBackground: "#FFFFFF"
    readonly property color cardFill: "#F9FAFB"
    readonly property color border: "#E5E7EB"

    // Cards: no shadow, rounded, a thin border in the border colour.
    readonly property int cardRadius: 16
    readonly property int cardBorderWidth: 1

    // Filled buttons: primary face, white bold text, full width, fully rounded.
    readonly property int filledButtonMinHeight: 58
    readonly property int filledButtonRadius: 29
    readonly property int filledButtonFontSize: 16
    readonly property int filledButtonFontWeight: Font.Bold

    // Outlined buttons: primary text and border, full width, fully rounded.
    readonly property int outlinedButtonMinHeight: 52
    readonly property int outlinedButtonRadius: 26
    readonly property int outlinedButtonBorderWidth: 1

    // Text fields: filled, rounded, bordered; the border turns primary and
    // thicker with focus, and the error colour on an error.
    readonly property int textFieldRadius: 14
    readonly property int textFieldBorderWidth: 1
    readonly property int textFieldFocusedBorderWidth: 2

    // Theme changes animate over this long.
    readonly property int themeChangeDuration: 200

    // The headline used for the product name.
    readonly property int headlineFontSize: 28
    readonly property int headlineFontWeight: Font.Bold
}
