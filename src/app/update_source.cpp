/*
 * Decides where the installer may be fetched from and builds its address, working only on the text
 * of the URLs.
 */
#include "app/update_source.h"

#include "models/version_info.h"
#include "platform/update_installer.h"

namespace talvik {

bool isTrustedUpdateSource(const QUrl &address, const QString &domain)
{
    const QString trusted = domain.toLower();
    // Without the test for an empty domain, an address with no host would equal it.
    if (trusted.isEmpty() || !address.isValid() || address.scheme().toLower() != QLatin1String("https"))
        return false;
    const QString host = address.host().toLower();
    return host == trusted || host.endsWith(QLatin1Char('.') + trusted);
}

QUrl installerAddress(const VersionInfo &version, const QString &domain, const UpdateInstaller &installer)
{
    const QString direct = version.directUrlOrEmpty();
    if (!direct.isEmpty())
        return QUrl(direct);
    // Domain and path are joined with nothing between them, so the path has to begin with a slash.
    return QUrl(QLatin1String("https://") + domain + installer.defaultDownloadPath());
}

QString addressOrigin(const QUrl &address)
{
    return address.scheme() + QLatin1String("://") + address.host();
}

} // namespace talvik
