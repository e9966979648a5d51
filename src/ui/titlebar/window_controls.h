#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// The window operations of a drawn title bar. The maximise button keeps its
// own flag and never asks the window, so after a double click on the bar
// maximised the window, the button's first press maximises again and only
// its second restores. The flag lives as long as the title bar.
class WindowControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // The maximise button's own flag: its next press restores when set, so
    // the button is then named "Restore".
    Q_PROPERTY(bool buttonMaximised READ buttonMaximised NOTIFY buttonMaximisedChanged)

public:
    using QObject::QObject;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    bool buttonMaximised() const { return m_buttonMaximised; }

    // Pressing and moving on the bar moves the window.
    Q_INVOKABLE void startMove();
    // A double click on the bar: asks the window whether it is maximised.
    Q_INVOKABLE void toggleMaximisedFromBar();
    // The maximise button: follows the button's own flag.
    Q_INVOKABLE void pressMaximiseButton();
    Q_INVOKABLE void minimise();
    // The tray service turns the close into hiding the window.
    Q_INVOKABLE void close();

signals:
    void windowChanged();
    void buttonMaximisedChanged();

private:
    QPointer<QWindow> m_window;
    bool m_buttonMaximised = false;
};

} // namespace talvik
