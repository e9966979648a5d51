#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace talvik {

// One entry of the tray's context menu. A click is reported by its key.
struct TrayMenuItem {
    QString key;
    QString label;
    bool enabled = true;
    bool separator = false;

    static TrayMenuItem line() { return {{}, {}, false, true}; }

    bool operator==(const TrayMenuItem &) const = default;
};

// The icon in the notification area with its tooltip and context menu. The
// system pops the menu up on a right click.
class SystemTray : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Shows the icon from an image file (a resource path is fine).
    virtual void setIcon(const QString &path) = 0;
    // Shows a monochrome glyph from a PNG file (its alpha is the shape) in a
    // colour that stands out on the panel.
    virtual void setMonochromeIcon(const QString &glyphPath) = 0;
    virtual void setToolTip(const QString &text) = 0;
    virtual void setMenu(const QList<TrayMenuItem> &items) = 0;
    // Removes the icon for good.
    virtual void destroy() = 0;

signals:
    void leftClicked();
    void itemClicked(const QString &key);
};

} // namespace talvik
