import QtQuick
import QtQuick.Controls.Basic

// A form field of the controls the sign-in screen is made of, so that the
// floor program loads the same control libraries after its first frame.
TextField {
    x: 400
    y: 480
    width: 480
    placeholderText: "you@example.com"
}
