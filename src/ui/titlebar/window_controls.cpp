/*
 * Passes the title bar's actions on to the window it was given. With no window set, or after it
 * has been destroyed, they do nothing.
 */
#include "ui/titlebar/window_controls.h"

namespace talvik {

void WindowControls::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    // The button's flag is left as it is when the window is replaced.
    m_window = window;
    emit windowChanged();
}

void WindowControls::startMove()
{
    if (m_window)
        m_window->startSystemMove();
}

void WindowControls::toggleMaximisedFromBar()
{
    if (!m_window)
        return;
    if (m_window->visibility() == QWindow::Maximized)
        m_window->showNormal();
    else
        m_window->showMaximized();
}

void WindowControls::pressMaximiseButton()
{
    if (!m_window)
        return;
    if (m_buttonMaximised)
        m_window->showNormal();
    else
        m_window->showMaximized();
    // Flips on each press without asking the window, so presses alternate between maximising and
    // restoring.
    m_buttonMaximised = !m_buttonMaximised;
    emit buttonMaximisedChanged();
}

void WindowControls::minimise()
{
    if (m_window)
        m_window->showMinimized();
}

void WindowControls::close()
{
    if (m_window)
        m_window->close();
}

} // namespace talvik
