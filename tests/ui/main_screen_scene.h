#pragma once

#include <QByteArray>

namespace talvik::test {

// The main screen alone in a window of the client's start size.
inline const QByteArray kMainScreenSceneQml = R"(
import QtQuick
import Talvik.Main
Window {
    width: 1280
    height: 679
    MainScreen { anchors.fill: parent }
}
)";

} // namespace talvik::test
