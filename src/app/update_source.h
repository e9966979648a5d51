#pragma once

#include <QString>
#include <QUrl>

namespace talvik {

class UpdateInstaller;
class VersionInfo;

// True for an https address whose host is `domain` itself or a name under it
// ("downloads.talvik.app", "a.b.talvik.app"). A host that merely contains the
// domain ("talvik.app.example.net", "badtalvik.app") is not trusted.
bool isTrustedUpdateSource(const QUrl &address, const QString &domain);

// The installer's address: the record's direct address when it names one,
// else the platform's file on the service's web site.
QUrl installerAddress(const VersionInfo &version, const QString &domain, const UpdateInstaller &installer);

// "scheme://host" of an address, for messages.
QString addressOrigin(const QUrl &address);

} // namespace talvik
