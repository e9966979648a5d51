#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// The main screen's window size requests: after its first frame it asks for
// the window's minimum and start sizes (WindowManager's) and a place in the
// middle of the display that holds the mouse pointer; when it is discarded
// it asks for the two sizes again without moving the window.
class MainWindowGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    using QObject::QObject;
    ~MainWindowGeometry() override;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);

    // Sizes and centres the window once, after the next frame it draws.
    Q_INVOKABLE void applyAfterFirstFrame();

signals:
    void windowChanged();

private:
    void applyStartGeometry();

    QPointer<QWindow> m_window;
    bool m_applied = false;
};

} // namespace talvik
