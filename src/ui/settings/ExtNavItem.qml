import QtQuick

// A sidebar entry that opens an outside address: never selected, with an
// open-in-new mark at the right.
NavItem {
    external: true
}
