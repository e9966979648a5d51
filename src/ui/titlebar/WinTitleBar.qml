import QtQuick

// The title bar of the sign-in screen.
TitleBarRow {
}
