#pragma once

#include "platform/update_installer.h"

namespace talvik {

// talvik.deb, installed by apt-get through pkexec: the desktop's polkit agent
// asks the user for an administrator's password before anything runs as root,
// and apt checks the package's dependencies.
class PackageInstaller final : public UpdateInstaller {
public:
    QString defaultDownloadPath() const override { return QStringLiteral("/files/talvik.deb"); }
    QString localPath(const QString &directory) const override { return directory + QLatin1String("/talvik.deb"); }
    InstallerCommand command(const QString &localPath) const override
    {
        // apt-get takes an argument with a "/" as a package file rather than
        // a package name; the download's directory is an absolute path.
        return {QStringLiteral("pkexec"),
                {QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("-y"), localPath}};
    }
};

} // namespace talvik
