#include "app/app_container.h"

#include "l10n/l10n.h"
#include "l10n/locale_notifier.h"

namespace talvik {

AppContainer::AppContainer(PlatformServices platform, QObject *parent)
    : QObject(parent)
    , m_platform(std::move(platform))
{
}

AppContainer::~AppContainer() = default;

void AppContainer::overrideLocaleChoice(const QString &choice)
{
    m_locale = std::make_unique<LocaleNotifier>(*m_platform.preferences, *m_platform.systemInfo, choice);
}

LocaleNotifier &AppContainer::localeProvider()
{
    if (!m_locale)
        overrideLocaleChoice(QLatin1String(systemLocaleChoice));
    return *m_locale;
}

} // namespace talvik
