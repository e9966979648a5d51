/*
 * Drives the client's window through its life: attached directly or built on the first show,
 * prepared, shown, hidden and finally let go. An event filter on the window turns a close into a
 * signal while closing is prevented. The window is held but not owned, so the operations that
 * touch it first check that it is there.
 */
#include "platform/qt/quick_window_manager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWindow>

#include <utility>

namespace talvik {

void QuickWindowManager::attach(QWindow *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void QuickWindowManager::prepare()
{
    if (!m_window)
        return;
    // The client draws its own title bar.
    m_window->setFlags(Qt::Window | Qt::FramelessWindowHint);
    m_window->setWindowStates(Qt::WindowNoState);
    m_window->resize(kStartSize);
    if (const QScreen *screen = m_window->screen()) {
        const QRect area = screen->availableGeometry();
        // With a 1280 × 679 window and a 1920 × 1040 area at the origin, the centre (959, 519)
        // gives the corner (319, 180).
        m_window->setPosition(area.center() - QPoint(kStartSize.width() / 2, kStartSize.height() / 2));
    }
    m_window->setMinimumSize(kMinimumSize);
}

void QuickWindowManager::buildOnFirstShow(std::function<QWindow *()> build)
{
    m_build = std::move(build);
}

void QuickWindowManager::showAndFocus()
{
    if (!m_window && m_build) {
        // `m_build` is emptied before the call, so the builder runs once even if it asks for a
        // show itself or returns null.
        attach(std::exchange(m_build, {})());
        prepare();
    }
    if (!m_window)
        return;
    // Clears only the minimised flag, so a window that was also maximised comes back maximised.
    if (m_window->windowStates() & Qt::WindowMinimized)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void QuickWindowManager::hide()
{
    if (m_window)
        m_window->hide();
}

void QuickWindowManager::setPreventClose(bool prevent)
{
    m_preventClose = prevent;
}

void QuickWindowManager::destroy()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->hide();
    }
    // The window belongs to the interface (its QML engine), which main tears
    // down once the event loop has ended; ending the loop is what ends the process.
    QCoreApplication::quit();
}

bool QuickWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_preventClose) {
        event->ignore();
        emit closeRequested();
        return true;
    }
    return WindowManager::eventFilter(watched, event);
}

} // namespace talvik
