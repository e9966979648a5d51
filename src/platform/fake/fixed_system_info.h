#pragma once

#include "platform/system_info.h"

namespace talvik {

// System facts chosen by a test or by the offline demo.
class FixedSystemInfo final : public SystemInfo {
public:
    QString language = QStringLiteral("en");
    QString tempDir = QStringLiteral("/tmp");
    QString version = QStringLiteral("1.0.0");
    QString executable = QStringLiteral("/opt/talvik/talvik");

    QString preferredLanguageCode() const override { return language; }
    QString temporaryDirectory() const override { return tempDir; }
    QString applicationVersion() const override { return cutBuildSuffix(version); }
    QString executablePath() const override { return executable; }
};

} // namespace talvik
