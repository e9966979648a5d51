#pragma once

#include "platform/system_tray.h"

#include <QImage>
#include <QMenu>
#include <QSystemTrayIcon>

#include <memory>

namespace talvik {

// The tray icon over QSystemTrayIcon with a QMenu as its context menu (needs
// a QApplication). The system shows the menu on a right click; a left click
// is reported as leftClicked.
class WidgetSystemTray final : public SystemTray {
public:
    WidgetSystemTray();
    ~WidgetSystemTray() override;

    void setIcon(const QString &path) override;
    // Tinted anew whenever the application's palette changes (the desktop
    // switched between a light and a dark theme).
    void setMonochromeIcon(const QString &glyphPath) override;
    void setToolTip(const QString &text) override;
    void setMenu(const QList<TrayMenuItem> &items) override;
    void destroy() override;

    // The context menu as last built.
    QMenu &menu() const { return *m_menu; }

    // The icon as the tray shows it now.
    QIcon icon() const { return m_icon ? m_icon->icon() : QIcon(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyGlyph();

    std::unique_ptr<QMenu> m_menu;
    QImage m_glyph; // set by setMonochromeIcon
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

} // namespace talvik
