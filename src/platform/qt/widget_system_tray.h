#pragma once

#include "platform/system_tray.h"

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
    void setToolTip(const QString &text) override;
    void setMenu(const QList<TrayMenuItem> &items) override;
    void destroy() override;

    // The context menu as last built.
    QMenu &menu() const { return *m_menu; }

private:
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

} // namespace talvik
