/*
 * Turns a language into its code, and any code into one of the two languages, with English as the
 * fallback.
 */
#include "l10n/app_language.h"

namespace talvik {

QString languageCode(AppLanguage language)
{
    return language == AppLanguage::Russian ? QStringLiteral("ru") : QStringLiteral("en");
}

AppLanguage resolveAppLocale(const QString &code)
{
    const QString lower = code.toLower();
    for (const SupportedLanguage &supported : supportedLanguages) {
        if (lower == QLatin1String(supported.code))
            return lower == QLatin1String("ru") ? AppLanguage::Russian : AppLanguage::English;
    }
    // The whole lowered string has to match: "UK" becomes "uk" and gives Russian, while "uk-ua"
    // equals no entry and ends as English.
    static const std::array<QLatin1String, 4> russianFamily {QLatin1String("ru"), QLatin1String("uk"),
                                                             QLatin1String("be"), QLatin1String("kk")};
    for (const QLatin1String &member : russianFamily) {
        if (lower == member)
            return AppLanguage::Russian;
    }
    return AppLanguage::English;
}

} // namespace talvik
