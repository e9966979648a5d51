#pragma once

#include "l10n/app_language.h"
#include "l10n/app_localizations.h"

namespace talvik {

class PreferencesStore;
class SystemInfo;

// The preferences key of the language choice: "system", "en" or "ru".
inline constexpr const char *appLocaleKey = "app_locale";
inline constexpr const char *systemLocaleChoice = "system";

// The one process-wide current language. Russian until start-up has loaded the
// saved choice; written only by loadSavedLocaleChoice and LocaleNotifier::select.
AppLanguage currentLanguage();
// "en" or "ru".
QString currentLanguageCode();
// The text table of the current language, chosen at the moment of the call.
const AppLocalizations &l10n();

// The operating system's language, resolved now.
AppLanguage systemLocale(const SystemInfo &systemInfo);
// The language a choice stands for: the system's for "system", else the
// resolved choice.
AppLanguage localeForChoice(const QString &choice, const SystemInfo &systemInfo);

// Reads the saved choice (missing or unreadable means "system"), makes its
// language current and returns the choice exactly as stored.
QString loadSavedLocaleChoice(const PreferencesStore &preferences, const SystemInfo &systemInfo);

namespace detail {
// Makes `language` current and, when an application object exists, installs
// its text table and the toolkit's own translations for QML and Qt's dialogs.
void setCurrentLanguage(AppLanguage language);
} // namespace detail

} // namespace talvik
