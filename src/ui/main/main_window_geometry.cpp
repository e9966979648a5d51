/*
 * Gives the window its minimum size, start size and centred position once its first frame has been
 * shown, and restores both sizes on destruction. applyAfterFirstFrame() needs setWindow() to have
 * been called before it.
 */
#include "main_window_geometry.h"

#include "platform/window_manager.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

namespace talvik {

MainWindowGeometry::~MainWindowGeometry()
{
    if (!m_window)
        return;
    m_window->setMinimumSize(WindowManager::kMinimumSize);
    m_window->resize(WindowManager::kStartSize);
}

void MainWindowGeometry::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    m_window = window;
    emit windowChanged();
}

void MainWindowGeometry::applyAfterFirstFrame()
{
    // A missing window or one that is not a QQuickWindow leaves m_applied false, so a later call
    // can still succeed.
    auto *quickWindow = qobject_cast<QQuickWindow *>(m_window.data());
    if (!quickWindow || m_applied)
        return;
    m_applied = true;
    connect(quickWindow, &QQuickWindow::frameSwapped, this, &MainWindowGeometry::applyStartGeometry,
            Qt::SingleShotConnection);
    // Requests a frame, so that frameSwapped also comes when the scene has nothing new to draw.
    quickWindow->update();
}

void MainWindowGeometry::applyStartGeometry()
{
    if (!m_window)
        return;
    m_window->setMinimumSize(WindowManager::kMinimumSize);
    m_window->resize(WindowManager::kStartSize);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    // The cursor may lie on no screen; the window's own screen then serves for centring.
    if (!screen)
        screen = m_window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size = WindowManager::kStartSize;
    m_window->setPosition(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace talvik
