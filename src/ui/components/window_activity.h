#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace talvik {

// True when a window with this visibility is on screen: shown and not
// minimised. Pictures that only please the eye run only then.
bool windowOnScreen(QWindow::Visibility visibility);

// Attached to any item (or a window) as WindowActivity.shown: whether the
// item's window is on screen. Animations and timers that only serve the
// picture bind their running or paused state to it, so a client hidden in the
// tray or minimised does not draw for nobody.
class WindowActivity : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WindowActivity is an attached property")
    QML_ATTACHED(talvik::WindowActivity)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit WindowActivity(QObject *attachee);

    static WindowActivity *qmlAttachedProperties(QObject *attachee) { return new WindowActivity(attachee); }

    bool shown() const { return m_shown; }

signals:
    void shownChanged();

private:
    void follow(QWindow *window);
    void update();

    QPointer<QWindow> m_window;
    QMetaObject::Connection m_visibility;
    bool m_shown = false;
};

} // namespace talvik
