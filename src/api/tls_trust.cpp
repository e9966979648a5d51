#include "api/tls_trust.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

namespace talvik {

namespace {

// Written once, on the main thread, before anything awaits it.
QFuture<void> g_tlsStart = QtFuture::makeReadyFuture();

} // namespace

bool trustExtraCaFile(const QString &pemFile)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(pemFile, QSsl::Pem);
    if (certificates.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

void startTlsInBackground(const QString &extraCaFile, const char *program)
{
    // Qt guards the library's loading and the default configuration with
    // locks of its own; a request made meanwhile on another thread waits.
    g_tlsStart = QtConcurrent::run([extraCaFile, program] {
        QSslSocket::supportsSsl();
        // The configuration every connection starts from (the library's
        // ciphers, where the system's roots are) is otherwise built at the
        // first request, on the thread that makes it: before the window's
        // first frame, as the start-up's address lookup is one.
        QSslConfiguration::defaultConfiguration();
        if (!extraCaFile.isEmpty() && !trustExtraCaFile(extraCaFile))
            std::fprintf(stderr, "%s: no certificate in %s\n", program, qPrintable(extraCaFile));
    });
}

QFuture<void> tlsReady()
{
    return g_tlsStart;
}

} // namespace talvik
