/*
 * Builds flag picture addresses and fallback letters from a country code, with small() and large()
 * differing in the width they pass to flagImageUrl().
 */
#include "ui/main/flag_images.h"

#include "ui/state/qml_services.h"

namespace talvik {

QUrl flagImageUrl(const QString &baseUrl, int width, const QString &countryCode)
{
    if (countryCode.isEmpty() || baseUrl.isEmpty())
        return {};
    QString base = baseUrl;
    // Strips all trailing slashes, so a base ending in "//" still gives one slash before the width
    // part.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(QStringLiteral("%1/w%2/%3.png").arg(base).arg(width).arg(countryCode.toLower()));
}

QString flagFallbackLetters(const QString &countryCode)
{
    return countryCode.left(2).toUpper();
}

QUrl FlagImages::small(const QString &countryCode) const
{
    return flagImageUrl(qmlServices().flagImageBaseUrl, 40, countryCode);
}

QUrl FlagImages::large(const QString &countryCode) const
{
    return flagImageUrl(qmlServices().flagImageBaseUrl, 160, countryCode);
}

QString FlagImages::letters(const QString &countryCode) const
{
    return flagFallbackLetters(countryCode);
}

} // namespace talvik
