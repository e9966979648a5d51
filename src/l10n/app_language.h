#pragma once

#include <QString>

#include <array>

namespace talvik {

// The two languages the client speaks.
enum class AppLanguage { English, Russian };

// "en" or "ru".
QString languageCode(AppLanguage language);

struct SupportedLanguage {
    const char *code;
    const char *nativeName; // shown in the language selector
};

// The supported languages in the selector's order.
constexpr std::array<SupportedLanguage, 2> supportedLanguages {{
    {"ru", "Русский"},
    {"en", "English"},
}};

// Maps any language code, in any case, onto a supported language: a supported
// code gives itself, a code of the Russian family ("uk", "be", "kk") gives
// Russian, anything else English.
AppLanguage resolveAppLocale(const QString &languageCode);

} // namespace talvik
