#include "main_window_geometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

namespace talvik {

MainWindowGeometry::~MainWindowGeometry()
{
    if (!m_window)
        return;
    m_window->setMinimumSize(minimumSize);
    m_window->resize(startSize);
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
    auto *quickWindow = qobject_cast<QQuickWindow *>(m_window.data());
    if (!quickWindow || m_applied)
        return;
    m_applied = true;
    connect(quickWindow, &QQuickWindow::frameSwapped, this, &MainWindowGeometry::applyStartGeometry,
            Qt::SingleShotConnection);
    quickWindow->update();
}

void MainWindowGeometry::applyStartGeometry()
{
    if (!m_window)
        return;
    m_window->setMinimumSize(minimumSize);
    m_window->resize(startSize);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = m_window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    m_window->setPosition(available.center() - QPoint(startSize.width() / 2, startSize.height() / 2));
}

} // namespace talvik
