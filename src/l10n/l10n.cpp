/*
 * Keeps the process-wide current language and has Qt's installed translators follow it. A stored
 * or chosen value is resolved to a language, setCurrentLanguage records it and swaps the
 * translators, and l10n() then picks the matching table at each call.
 */
#include "l10n/l10n.h"

#include "platform/preferences_store.h"
#include "platform/system_info.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace talvik {

namespace {

AppLanguage g_current = AppLanguage::Russian;

// The translators installed into the application: our table and the toolkit's
// base texts (dialog buttons, context menus). Both follow the current language.
void installTranslators(AppLanguage language)
{
    // Without an application object only g_current changes; the translators wait for the next
    // language change made once one exists.
    if (!QCoreApplication::instance())
        return;
    static std::shared_ptr<const QTranslator> installedTable;
    static std::unique_ptr<QTranslator> toolkitTexts;

    // Qt searches all installed translators, so an old table left in place would answer for ids
    // the new one lacks.
    if (installedTable)
        QCoreApplication::removeTranslator(const_cast<QTranslator *>(installedTable.get()));
    installedTable = appTranslator(language);
    QCoreApplication::installTranslator(const_cast<QTranslator *>(installedTable.get()));

    if (toolkitTexts)
        QCoreApplication::removeTranslator(toolkitTexts.get());
    toolkitTexts.reset();
    // Qt's own source texts are English, so only Russian needs a file. If it fails to load, the
    // toolkit's texts stay English.
    if (language == AppLanguage::Russian) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_ru"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            toolkitTexts = std::move(translator);
        }
    }
}

} // namespace

AppLanguage currentLanguage()
{
    return g_current;
}

QString currentLanguageCode()
{
    return languageCode(g_current);
}

const AppLocalizations &l10n()
{
    // Both tables are made on the first call and stay, so a kept reference remains valid but does
    // not follow a later language change.
    static const AppLocalizationsEn english;
    static const AppLocalizationsRu russian;
    return g_current == AppLanguage::Russian ? static_cast<const AppLocalizations &>(russian)
                                             : static_cast<const AppLocalizations &>(english);
}

AppLanguage systemLocale(const SystemInfo &systemInfo)
{
    return resolveAppLocale(systemInfo.preferredLanguageCode());
}

AppLanguage localeForChoice(const QString &choice, const SystemInfo &systemInfo)
{
    return choice == QLatin1String(systemLocaleChoice) ? systemLocale(systemInfo) : resolveAppLocale(choice);
}

QString loadSavedLocaleChoice(const PreferencesStore &preferences, const SystemInfo &systemInfo)
{
    const QString choice
        = preferences.string(QLatin1String(appLocaleKey)).value_or(QLatin1String(systemLocaleChoice));
    detail::setCurrentLanguage(localeForChoice(choice, systemInfo));
    return choice;
}

namespace detail {

void setCurrentLanguage(AppLanguage language)
{
    // The language is set first because installing a translator sends a LanguageChange event, and
    // its handlers may already ask for texts.
    g_current = language;
    installTranslators(language);
}

} // namespace detail

} // namespace talvik
