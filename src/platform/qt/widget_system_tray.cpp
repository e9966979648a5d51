#include "platform/qt/widget_system_tray.h"

#include "platform/qt/tray_glyph.h"

#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>

namespace talvik {

WidgetSystemTray::WidgetSystemTray()
    : m_menu(std::make_unique<QMenu>())
    , m_icon(std::make_unique<QSystemTrayIcon>())
{
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    emit leftClicked();
            });
}

// The icon goes before the menu it refers to.
WidgetSystemTray::~WidgetSystemTray()
{
    m_icon.reset();
}

void WidgetSystemTray::setIcon(const QString &path)
{
    if (!m_icon)
        return;
    m_icon->setIcon(QIcon(path));
    m_icon->show();
}

void WidgetSystemTray::setMonochromeIcon(const QString &glyphPath)
{
    if (m_glyph.isNull())
        qApp->installEventFilter(this);
    // Read as the PNG it is: finding the format out would load every image
    // plug-in, before the window's first frame.
    QImageReader reader(glyphPath, "png");
    reader.setAutoDetectImageFormat(false);
    m_glyph = reader.read();
    applyGlyph();
    if (m_icon)
        m_icon->show();
}

void WidgetSystemTray::applyGlyph()
{
    if (m_icon && !m_glyph.isNull())
        m_icon->setIcon(
            QIcon(QPixmap::fromImage(tintedGlyph(m_glyph, trayGlyphColour(QGuiApplication::palette())))));
}

bool WidgetSystemTray::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        applyGlyph();
    return SystemTray::eventFilter(watched, event);
}

void WidgetSystemTray::setToolTip(const QString &text)
{
    if (m_icon)
        m_icon->setToolTip(text);
}

void WidgetSystemTray::setMenu(const QList<TrayMenuItem> &items)
{
    // Every build makes fresh actions; a click is matched back by the key
    // each action carries.
    m_menu->clear();
    for (const TrayMenuItem &item : items) {
        if (item.separator) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(item.label);
        action->setEnabled(item.enabled);
        const QString key = item.key;
        connect(action, &QAction::triggered, this, [this, key] { emit itemClicked(key); });
    }
}

void WidgetSystemTray::destroy()
{
    m_icon.reset();
}

} // namespace talvik
