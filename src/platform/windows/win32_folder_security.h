#pragma once

#include "platform/windows/folder_security.h"

namespace talvik {

// The folder checks and changes through the Win32 security API.
class Win32FolderSecurity final : public FolderSecurity {
public:
    FolderFacts factsOf(const QString &path) const override;
    bool create(const QString &path, const QString &descriptor) override;
    bool secure(const QString &path, const QString &descriptor) override;
};

} // namespace talvik
