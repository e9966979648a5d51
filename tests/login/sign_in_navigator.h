#pragma once

namespace talvik::test {

// The sign-in screen as the root opens it: made from a component by the one
// navigator, with a stand-in for the main screen (objectName "home").
constexpr auto kSignInNavigatorQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Talvik.Login
Window {
    width: 1280
    height: 679
    StackView {
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Component {
            LoginScreen {
                homeScreen: Component { Item { objectName: "home" } }
            }
        }
    }
}
)";

} // namespace talvik::test
