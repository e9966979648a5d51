#pragma once

#include <QString>

namespace talvik {

// Facts about the running system and the application itself.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    // Language code of the operating system's preferred locale ("de", "ru", "zh").
    virtual QString preferredLanguageCode() const = 0;
    virtual QString temporaryDirectory() const = 0;
    // The product version, cut at the first "+" ("1.4.2+abc" gives "1.4.2").
    virtual QString applicationVersion() const = 0;
    virtual QString executablePath() const = 0;
};

// "1.4.2+build7" → "1.4.2"; a version without "+" is returned unchanged.
QString cutBuildSuffix(const QString &version);

} // namespace talvik
