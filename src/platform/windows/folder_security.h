#pragma once

#include <QString>

namespace talvik {

// What the file system says about a folder, as far as trusting it goes.
struct FolderFacts {
    bool exists = false;
    // A junction or symbolic link: it would lead somewhere else.
    bool reparsePoint = false;
    // The owner's security identifier in its text form ("S-1-5-32-544").
    QString ownerSid;
};

// The operating system's side of a protected folder: Win32 calls on
// Windows, an in-memory double in tests.
class FolderSecurity {
public:
    virtual ~FolderSecurity() = default;

    virtual FolderFacts factsOf(const QString &path) const = 0;
    // Creates the folder with the security descriptor (in its SDDL text form)
    // from the start, so there is no moment in which it is open to others.
    virtual bool create(const QString &path, const QString &descriptor) = 0;
    // Replaces the folder's owner and access list with the descriptor's.
    virtual bool secure(const QString &path, const QString &descriptor) = 0;
};

} // namespace talvik
