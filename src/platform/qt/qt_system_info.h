/*
 * Answers questions about the system from Qt's locale, directory and application data, keeping no
 * state of its own.
 */
#pragma once

#include "platform/system_info.h"

namespace talvik {

class QtSystemInfo final : public SystemInfo {
public:
    QString preferredLanguageCode() const override;
    QString temporaryDirectory() const override;
    QString applicationVersion() const override;
    QString executablePath() const override;
};

} // namespace talvik
