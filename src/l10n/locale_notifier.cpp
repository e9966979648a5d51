#include "l10n/locale_notifier.h"

#include "l10n/l10n.h"
#include "platform/preferences_store.h"

namespace talvik {

LocaleNotifier::LocaleNotifier(PreferencesStore &preferences, const SystemInfo &systemInfo,
                               QString initialChoice, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_systemInfo(systemInfo)
    , m_choice(std::move(initialChoice))
{
}

AppLanguage LocaleNotifier::locale() const
{
    return localeForChoice(m_choice, m_systemInfo);
}

QString LocaleNotifier::languageCode() const
{
    return talvik::languageCode(locale());
}

void LocaleNotifier::select(const QString &choice)
{
    // The language changes before the state is published, so every text built
    // by the redraw that follows is already in the new language.
    const AppLanguage previousLanguage = currentLanguage();
    const AppLanguage language = localeForChoice(choice, m_systemInfo);
    detail::setCurrentLanguage(language);
    const QString previous = m_choice;
    m_choice = choice;
    if (previous != choice || previousLanguage != language)
        emit stateChanged(previous, m_choice);
    m_preferences.setString(QLatin1String(appLocaleKey), choice);
}

} // namespace talvik
