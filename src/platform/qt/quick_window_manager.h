#pragma once

#include "platform/window_manager.h"

#include <QPointer>

#include <functional>

class QWindow;

namespace talvik {

// The window manager over the client's window (the interface's QQuickWindow,
// driven through QWindow alone, so the shell needs no Qt Quick). It exists
// before the window does (the tray service is set up first); operations asked for before
// attach() are remembered (close prevention) or have nothing to act on.
class QuickWindowManager final : public WindowManager {
public:
    void attach(QWindow *window);
    // The start-up options: no system title bar, out of full screen,
    // maximised and minimised states, 1280 × 679 centred on its screen,
    // never smaller than 1100 × 560. The window is not shown.
    void prepare();
    // Instead of a window attached now: `build` makes it on the first show,
    // which then attaches and prepares it. A client started hidden in the
    // tray carries no interface until it is shown.
    void buildOnFirstShow(std::function<QWindow *()> build);

    void showAndFocus() override;
    void hide() override;
    void setPreventClose(bool prevent) override;
    void destroy() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> m_window;
    std::function<QWindow *()> m_build;
    bool m_preventClose = false;
};

} // namespace talvik
