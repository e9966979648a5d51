#pragma once

#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QString>

namespace talvik {

// Whether a certificate that failed the usual verification may still be
// accepted. Only for connections to an IP-literal host (a fallback endpoint,
// whose certificate cannot name the address): the chain must lead to a
// trusted root, the subject's common name must be the API host or its parent
// domain (its last two labels), and `now` must lie strictly inside the
// validity period. For host names the usual verification decides alone.
bool acceptsIpEndpointCertificate(const QString &connectionHost, const QList<QSslCertificate> &chain,
                                  const QString &apiHost, const QDateTime &now);

} // namespace talvik
