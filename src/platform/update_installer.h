#pragma once

#include <QString>
#include <QStringList>

namespace talvik {

// A downloaded release handed to the operating system for installation.
struct InstallerCommand {
    QString program;
    QStringList arguments;

    bool operator==(const InstallerCommand &) const = default;
};

// How this platform installs a newer release: which file the web site offers,
// what the downloaded copy is called, and the command that installs it with
// the user's consent to elevation.
class UpdateInstaller {
public:
    virtual ~UpdateInstaller() = default;

    // Path of the release on the web site, used when the backend names none.
    virtual QString defaultDownloadPath() const = 0;
    // Where the download is kept inside `directory`: a fresh private
    // directory the update makes under the user's temporary directory.
    virtual QString localPath(const QString &directory) const = 0;
    virtual InstallerCommand command(const QString &localPath) const = 0;
};

} // namespace talvik
