/*
 * Picks the plural category of a count and names it with the suffix that completes a counted
 * text's id.
 */
#include "l10n/plural_rules.h"

#include <cstdlib>

namespace talvik {

PluralCategory pluralCategory(const QString &localeName, long long n)
{
    if (n == 1)
        return PluralCategory::One;
    if (localeName == QLatin1String("ru")) {
        const long long abs = std::llabs(n);
        const long long mod10 = abs % 10;
        const long long mod100 = abs % 100;
        // 21 and 101 take One; 11 and 111 fall through to Many.
        if (mod10 == 1 && mod100 != 11)
            return PluralCategory::One;
        // 22 takes Few, while 12 to 14 and 112 to 114 become Many, as do 0 and 5.
        if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
            return PluralCategory::Few;
        return PluralCategory::Many;
    }
    return PluralCategory::Other;
}

const char *pluralCategoryName(PluralCategory category)
{
    switch (category) {
    case PluralCategory::One:
        return "one";
    case PluralCategory::Few:
        return "few";
    case PluralCategory::Many:
        return "many";
    case PluralCategory::Other:
        break;
    }
    return "other";
}

} // namespace talvik
