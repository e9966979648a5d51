#pragma once

#include <stdexcept>

class QString;

namespace talvik {

class FolderSecurity;

class ProtectedFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A folder for secrets on a shared computer (the tunnel's private key, the
// saved firewall policy). It is owned by the administrators and its access
// list, protected from inheritance, lets only SYSTEM and the administrators
// in. Any user may create folders under the program-data folder, so one
// that is already there is used only when its owner is SYSTEM or the
// administrators; its access list is then reset. One owned by anybody else,
// or one that is a junction or link, is refused: its owner could read what
// we write or swap it, and it is never emptied or followed.
namespace protected_folder {

// The descriptor's SDDL text: owner and group Administrators, a protected
// list granting full control to SYSTEM and the Administrators, inherited by
// files and folders within.
QString descriptor();

// Makes `path` such a folder or throws ProtectedFolderError.
void prepare(FolderSecurity &security, const QString &path);

} // namespace protected_folder

} // namespace talvik
