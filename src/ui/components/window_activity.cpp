/*
 * Follows the window an attachee sits in and condenses its visibility to one flag, moving along
 * when an item changes windows.
 */
#include "window_activity.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace talvik {

bool windowOnScreen(QWindow::Visibility visibility)
{
    return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
}

WindowActivity::WindowActivity(QObject *attachee)
    : QObject(attachee)
{
    if (auto *item = qobject_cast<QQuickItem *>(attachee)) {
        connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow *window) { follow(window); });
        follow(item->window());
    } else {
        follow(qobject_cast<QWindow *>(attachee));
    }
}

void WindowActivity::follow(QWindow *window)
{
    // The old window's signal would otherwise keep calling update after the item has left it.
    disconnect(m_visibility);
    m_window = window;
    if (window)
        m_visibility = connect(window, &QWindow::visibilityChanged, this, &WindowActivity::update);
    // The new window may already differ in visibility, and a null one counts as not shown.
    update();
}

void WindowActivity::update()
{
    const bool shown = m_window && windowOnScreen(m_window->visibility());
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

} // namespace talvik
