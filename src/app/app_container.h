#pragma once

#include "app/platform_services.h"

#include <QObject>
#include <QString>

#include <memory>

namespace talvik {

class LocaleNotifier;

// The one state container of the process. It owns the platform services and
// the long-lived state holders; the tray and the QML root both see this same
// instance. Holders are made on first use unless start-up supplied them.
class AppContainer : public QObject {
    Q_OBJECT

public:
    explicit AppContainer(PlatformServices platform, QObject *parent = nullptr);
    ~AppContainer() override;

    // Start-up's one override: the language holder seeded with the saved choice.
    void overrideLocaleChoice(const QString &choice);

    LocaleNotifier &localeProvider();

    PlatformServices &platform() { return m_platform; }

private:
    PlatformServices m_platform;
    std::unique_ptr<LocaleNotifier> m_locale;
};

} // namespace talvik
