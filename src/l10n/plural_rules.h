#pragma once

#include <QString>

namespace talvik {

// The CLDR plural categories the client's languages use.
enum class PluralCategory { One, Few, Many, Other };

// The category of the whole number `n` in the language named `localeName`
// ("en", "ru"), by the Unicode CLDR rules, except that exactly 1 always takes
// One. Languages without rules of their own here follow English.
PluralCategory pluralCategory(const QString &localeName, long long n);

// "one", "few", "many", "other".
const char *pluralCategoryName(PluralCategory category);

} // namespace talvik
