#pragma once

#include "platform/system_tray.h"

namespace talvik {

// Keeps the menu it was given and counts how often it was given one; a test
// plays clicks through click() and leftClick().
class FakeSystemTray final : public SystemTray {
public:
    void setIcon(const QString &path) override { icon = path; }
    void setMonochromeIcon(const QString &glyphPath) override { icon = glyphPath; }
    void setToolTip(const QString &text) override { toolTip = text; }
    void setMenu(const QList<TrayMenuItem> &items) override
    {
        menu = items;
        ++menuBuilds;
    }
    void destroy() override { destroyed = true; }

    void click(const QString &key) { emit itemClicked(key); }
    void leftClick() { emit leftClicked(); }

    QString icon;
    QString toolTip;
    QList<TrayMenuItem> menu;
    int menuBuilds = 0;
    bool destroyed = false;
};

} // namespace talvik
