pragma Singleton
import QtQuick

// The one light theme of the client. Screens draw with these values and add
// their own state colours on top.
QtObject {
    // Typeface of every text: the weights 400 to 800, upright, are shipped and
    // loaded at start (ui/user_interface.cpp); no text asks for another face.
    readonly property string fontFamily: "Nunito"

    // Type sizes in pixels, from the smallest; every text takes one of these.
    readonly property int textBadge: 6 // the letters on a small flag badge
    readonly property int textTiny: 9 // tags on tiles
    readonly property int textCaption: 11 // section labels, flag letters
    readonly property int textSmall: 12 // secondary lines, logs
    readonly property int textNote: 13 // hints and notes
    readonly property int textBody: 14 // body text and buttons
    readonly property int textBodyLarge: 15 // row titles
    readonly property int textLead: 16 // headings of groups, action buttons
    readonly property int textButton: 17 // the sign-in button and field
    readonly property int textSubtitle: 18 // card titles
    readonly property int textStatus: 20 // the status line
    readonly property int textTitle: 22 // panel titles, traffic figures
    readonly property int textHeadline: 26 // page headlines
    readonly property int textDisplay: 32 // the sign-in greeting

    // Corner radii in pixels, from the smallest; a rounded shape takes one of
    // these (cards take cardRadius, round and pill shapes half their height).
    readonly property int cornerTiny: 4 // links and window buttons
    readonly property int cornerFlag: 5 // flags in region rows
    readonly property int cornerSmall: 8 // menu entries, tooltips, snack bar, small rings
    readonly property int cornerMedium: 10 // icon buttons, settings entries
    readonly property int cornerLarge: 12 // rows, tiles, menus, setting cards
    readonly property int cornerXLarge: 14 // search field, the fastest tile
    readonly property int cornerPanel: 20 // the regions and features panels
    readonly property int cornerTile: 24 // the splash screens' product tile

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

    // Colours that carry meaning on the main window: connected, current and
    // selected things; connecting; errors; disconnected.
    readonly property color accent: "#19D3C5"
    readonly property color accentLight: "#4DE2D7"
    readonly property color connecting: "#F59E0B"
    readonly property color failure: "#EF4444"
    readonly property color disconnected: "#6B7280"
    // Latency: fast, middling (the connecting amber), slow (the failure red).
    readonly property color fast: "#18C37E"
    readonly property color unlitBar: "#A0A9B8"
    readonly property color favourite: "#FBBF24"
    // Icons of the navigation rail's buttons that are not selected.
    readonly property color railIcon: "#98A2B3"
    // The dark face of selected rail buttons and of information messages.
    readonly property color ink: "#0F172A"
    // Letter badges of flags that could not be loaded.
    readonly property color flagFallback: "#94A3B8"
    // The mascot's ball while its flag is missing or still loading.
    readonly property color globeFill: "#1F1F1F"
    // The main window's page behind its white cards, and their radius.
    readonly property color mainBackground: "#F3F6F8"
    readonly property color mainCard: "#FFFFFF"
    readonly property int mainCardRadius: 25

    // The connection dashboard: the circle's inner disc, the badges on it,
    // the danger button's face, the feature rows' unlit look and the
    // quality indicator's verdicts.
    readonly property color circleBandLight: "#FFFFFF"
    readonly property color circleBandMiddle: "#EEF8F8"
    readonly property color circleBandStep: "#E3F5F5"
    readonly property color circleBorder: "#F7F7F7"
    readonly property color circleInnerFill: "#64E6D2"
    readonly property color circleInnerBorder: "#41D2BE"
    readonly property color checkBadgeTop: "#1FDDC8"
    readonly property color checkBadgeBottom: "#12B8A7"
    readonly property color lockBadgeRing: "#E7EAEC"
    readonly property color dangerFill: "#FFF5F5"
    readonly property color dangerFillHover: "#FEECEC"
    readonly property color featureOff: "#A0A9B8"
    readonly property color switchOff: "#E5E7EB"
    readonly property color qualityNone: "#CFD3D7"
    readonly property color qualityExcellent: "#1FDDC8"
    readonly property color qualityGood: "#F5C24D"
    readonly property color qualityWeak: "#E36D6D"
    readonly property color qualityTrack: "#EEF2F4"
    readonly property color hoverTint: "#F3F6F8"
    // Keyboard focus: a ring around the focused control, this far outside it.
    readonly property color focusRing: "#19D3C5"
    readonly property int focusRingWidth: 2
    readonly property int focusRingGap: 3

    // Tooltips: light text on the ink colour.
    readonly property color tooltipFill: ink
    readonly property color tooltipText: "#FFFFFF"

    // Success: a finished step, a check badge, "Up to date".
    readonly property color success: "#18C37E"
    // A pale teal face behind icons and the step label.
    readonly property color accentPale: "#E7F7F6"
    // The dimmed window behind a blocking card.
    readonly property color scrim: Qt.rgba(0, 0, 0, 0.54)
    readonly property int scrimCardRadius: 16

    // The sign-in screen: its grey page, the white card on it, the entry
    // field's borders and error, and the main button's busy face.
    readonly property color signInPage: "#F1F4F7"
    readonly property color signInCard: "#FFFFFF"
    readonly property color signInCardBorder: "#E8ECF0"
    readonly property int signInCardRadius: 32
    readonly property real signInCardHeight: 680
    readonly property real signInCardMaxWidth: 1120
    readonly property int signInIllustrationSize: 330
    readonly property color signInFieldBorder: "#7DE8DC"
    readonly property color signInError: "#FF5A5F"
    readonly property color signInButtonBusy: "#C3CAD3"
    readonly property color signInButtonEnd: "#3AA39D"
    readonly property int signInFieldHeight: 68
    readonly property int signInFieldRadius: 14
    readonly property int signInButtonHeight: 68
    readonly property int signInButtonRadius: 22

    // The drawn title bar and its window buttons.
    readonly property int titleBarHeight: 40
    readonly property int windowButtonWidth: 48
    readonly property int windowButtonHeight: 36
    readonly property color windowButtonIcon: "#A0A0A0"
    readonly property color windowButtonHover: Qt.rgba(0, 0, 0, 0.10)
    readonly property color closeButtonHover: "#C42B1C"
    // The frameless window's edges that resize it, this wide.
    readonly property int resizeEdge: 6

    // A theme colour at the given opacity (0 to 1).
    function tint(color, opacity) {
        return Qt.rgba(color.r, color.g, color.b, opacity);
    }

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

    // The headline used for the product name.
    readonly property int headlineFontSize: 28
    readonly property int headlineFontWeight: Font.Bold

    // Settings panel: the selected entry of its sidebar, the dark compact
    // button, the switch's off track and knob, the unmarked radio mark, the
    // amber notice, the avatar's disc, and the face of network addresses.
    readonly property color navSelectedFill: "#111827"
    readonly property color darkButton: "#111827"
    readonly property color darkButtonPressed: "#1F2937"
    readonly property color toggleTrackOff: "#D1D5DB"
    readonly property color switchKnob: "#FFFFFF"
    readonly property color radioMarkOff: "#C4C9D2"
    readonly property color noticeFill: "#FFF6E5"
    readonly property color noticeBorder: "#FFD78A"
    readonly property color noticeText: "#8A6300"
    readonly property color avatarFill: "#F59E0B"
    readonly property string monospaceFamily: "monospace"
    // The settings panel's line icons in rows and buttons.
    readonly property int settingsIconSize: 18
    // Shading of drawn volumes (shadows and glare), used through tint().
    readonly property color shade: "#000000"
    readonly property color gloss: "#FFFFFF"
}
