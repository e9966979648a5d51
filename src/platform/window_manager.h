#pragma once

#include <QObject>
#include <QSize>

namespace talvik {

// The client's one window as the shell drives it: shown and focused, hidden,
// kept from closing, and destroyed at the very end.
class WindowManager : public QObject {
    Q_OBJECT
public:
    // The window's size at start and the smallest it may become: the one
    // place both are written.
    static constexpr QSize kStartSize {1280, 679};
    static constexpr QSize kMinimumSize {1100, 560};

    using QObject::QObject;

    virtual void showAndFocus() = 0;
    virtual void hide() = 0;
    // While on, a close request from the user only raises closeRequested.
    virtual void setPreventClose(bool prevent) = 0;
    // Destroys the window, which ends the process.
    virtual void destroy() = 0;

signals:
    void closeRequested();
};

} // namespace talvik
