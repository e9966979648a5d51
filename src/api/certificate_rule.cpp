/*
 * Decides whether a certificate that failed host name checking may still serve a connection made
 * to a bare IP address. The checks run from cheap to costly, and failing one of them refuses the
 * certificate.
 */
#include "api/certificate_rule.h"

#include "api/api_endpoints.h"

#include <QSslError>

namespace talvik {

namespace {

QString parentDomain(const QString &host)
{
    const QStringList labels = host.split(QLatin1Char('.'));
    // "api.example.com" has three labels and gives "example.com"; "example.com" and "localhost"
    // come back unchanged.
    return labels.size() <= 2 ? host : labels.mid(labels.size() - 2).join(QLatin1Char('.'));
}

} // namespace

bool acceptsIpEndpointCertificate(const QString &connectionHost, const QList<QSslCertificate> &chain,
                                  const QString &apiHost, const QDateTime &now)
{
    if (!ApiEndpoints::isIpHost(connectionHost) || chain.isEmpty())
        return false;

    // Verified without a host name: only the chain and its dates count here.
    if (!QSslCertificate::verify(chain).isEmpty())
        return false;

    // The peer's own certificate comes first in the chain, followed by its issuers.
    const QSslCertificate &leaf = chain.first();
    bool nameMatches = false;
    for (const QString &commonName : leaf.subjectInfo(QSslCertificate::CommonName)) {
        if (commonName.compare(apiHost, Qt::CaseInsensitive) == 0
            || commonName.compare(parentDomain(apiHost), Qt::CaseInsensitive) == 0)
            nameMatches = true;
    }
    return nameMatches && leaf.effectiveDate() < now && now < leaf.expiryDate();
}

} // namespace talvik
