#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// The flag-image service's address for a base URL (with or without a
// trailing "/"), a picture width (40 or 160) and a country code: base +
// "/w40/" + the lower-case code + ".png". An empty code or base has no
// picture.
QUrl flagImageUrl(const QString &baseUrl, int width, const QString &countryCode);

// The first two letters of a country code in upper case (the whole code when
// shorter): what a flag's letter fallback shows.
QString flagFallbackLetters(const QString &countryCode);

// Flag pictures for QML: the service's addresses under the deployment's base
// URL, and the letters of the fallback badges.
class FlagImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QUrl small(const QString &countryCode) const;
    Q_INVOKABLE QUrl large(const QString &countryCode) const;
    Q_INVOKABLE QString letters(const QString &countryCode) const;
};

} // namespace talvik
