#pragma once

#include <QFuture>
#include <QString>

namespace talvik {

// Adds the CA certificates of a PEM file to the trust of every TLS connection
// of the process (the system's roots stay trusted). For local development:
// the deployment setting names the development CA. Returns false when the
// file holds no certificate.
bool trustExtraCaFile(const QString &pemFile);

// Starts TLS on a worker thread, once, early in a program: loads the TLS
// library and builds its default configuration (about 10 ms that would
// otherwise hold up the window or the command wherever the first HTTPS
// request is made) and, when a file is named, trusts its CA certificates as
// trustExtraCaFile does. A file without a certificate is reported on the
// standard error as "<program>: no certificate in <file>".
void startTlsInBackground(const QString &extraCaFile, const char *program);

// Finished once the start above is done; finished at once when it was never
// made. Whatever opens a TLS connection awaits it first, so that none is made
// before the extra CA is trusted.
QFuture<void> tlsReady();

} // namespace talvik
