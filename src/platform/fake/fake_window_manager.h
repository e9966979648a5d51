#pragma once

#include "platform/window_manager.h"

#include <QStringList>

namespace talvik {

// Records what the shell asks of the window; a test raises closeRequested
// itself to play the user's close button.
class FakeWindowManager final : public WindowManager {
public:
    void showAndFocus() override
    {
        visible = true;
        calls.append(QStringLiteral("showAndFocus"));
    }
    void hide() override
    {
        visible = false;
        calls.append(QStringLiteral("hide"));
    }
    void setPreventClose(bool prevent) override
    {
        preventClose = prevent;
        calls.append(prevent ? QStringLiteral("preventClose") : QStringLiteral("allowClose"));
    }
    void destroy() override
    {
        destroyed = true;
        calls.append(QStringLiteral("destroy"));
    }

    // The user pressed the window's close button.
    void requestClose() { emit closeRequested(); }

    bool visible = false;
    bool preventClose = false;
    bool destroyed = false;
    QStringList calls;
};

} // namespace talvik
