/*
 * Runs the service as a child process for a test and lets the test steer and observe it from
 * outside. The constructor writes the admin token file and mailbox directory into a temporary
 * directory, starts the process and reads the chosen port from its output; every URL is built from
 * that port. Sign-in codes are then read from mailbox files, request counts from the standard
 * error log, and fault rules go over HTTPS to the admin endpoint.
 */
#include "local_service.h"

#include "api/tls_trust.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString certificatePath(const QString &name)
{
    return QDir(LocalService::certificateDirectory()).filePath(name);
}

} // namespace

QString LocalService::certificateDirectory()
{
    return QStringLiteral(TALVIK_TEST_CERT_DIR);
}

void trustTestCertificateAuthority()
{
    talvik::trustExtraCaFile(certificatePath(QStringLiteral("ca.crt")));
}

LocalService::LocalService()
    : LocalService(Options {})
{
}

LocalService::LocalService(Options options)
{
    // Port 0 lets the system pick a free port, so the real one is known only from the service's
    // start-up line. The certificate option is a base name: "expired" gives expired.crt and
    // expired.key.
    QStringList arguments {
        QStringLiteral("--config"),      QStringLiteral(TALVIK_SERVICE_CONFIG),
        QStringLiteral("--listen"),      QStringLiteral("127.0.0.1:0"),
        QStringLiteral("--cert"),        certificatePath(options.certificate + QStringLiteral(".crt")),
        QStringLiteral("--key"),         certificatePath(options.certificate + QStringLiteral(".key")),
        QStringLiteral("--mailbox"),     m_dir.filePath(QStringLiteral("mailbox")),
        QStringLiteral("--admin-token-file"), m_dir.filePath(QStringLiteral("admin.token")),
    };
    // The token must be on disk before the process starts, and it is the same one admin() sends in
    // its header.
    QFile token(m_dir.filePath(QStringLiteral("admin.token")));
    if (token.open(QIODevice::WriteOnly))
        token.write(adminToken().toUtf8());
    token.close();
    // Zero or a negative value passes no argument.
    if (options.accessTokenLifetimeSeconds > 0)
        arguments << QStringLiteral("--access-token-lifetime")
                  << QString::number(options.accessTokenLifetimeSeconds);
    QDir().mkpath(m_dir.filePath(QStringLiteral("mailbox")));
    m_process.start(QStringLiteral(TALVIK_SERVICE_BINARY), arguments);

    static const QRegularExpression listening(QStringLiteral("listening on https://127\\.0\\.0\\.1:(\\d+)"));
    QByteArray output;
    QDeadlineTimer deadline(10'000);
    // Ends on the first match, on early exit or after ten seconds. Output is gathered across
    // reads, as the awaited line may not come in the first one.
    while (!deadline.hasExpired() && m_port == 0) {
        m_process.waitForReadyRead(100);
        output += m_process.readAllStandardOutput();
        if (const auto match = listening.match(QString::fromUtf8(output)); match.hasMatch())
            m_port = match.captured(1).toInt();
        if (m_process.state() == QProcess::NotRunning)
            break;
    }
    // A failed start is recorded without stopping the constructor, which leaves the port at 0.
    EXPECT_GT(m_port, 0) << "talvik-service did not start: "
                         << m_process.readAllStandardError().toStdString();
}

LocalService::~LocalService()
{
    // Killed outright: a graceful stop waits for idle keep-alive connections
    // of the client under test, and the service keeps nothing worth saving.
    m_process.kill();
    // Reaps the process before the members are destroyed, the temporary directory last.
    m_process.waitForFinished(5000);
}

QString LocalService::ipBaseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/v1").arg(m_port);
}

QString LocalService::namedBaseUrl() const
{
    return QStringLiteral("https://localhost:%1/v1").arg(m_port);
}

QString LocalService::latestCode(const QString &email) const
{
    // The service names each address's file by the SHA-256 of the address.
    const QByteArray name = QCryptographicHash::hash(email.toLower().toUtf8(), QCryptographicHash::Sha256).toHex();
    QFile file(QDir(m_dir.filePath(QStringLiteral("mailbox"))).filePath(QString::fromLatin1(name) + ".txt"));
    // No file means no code: the result is an empty string, as it is when no line matches.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression code(QStringLiteral("^Code: (\\d{6})$"),
                                         QRegularExpression::MultilineOption);
    return code.match(QString::fromUtf8(file.readAll())).captured(1);
}

int LocalService::requestCount(const QString &method, const QString &path)
{
    // Reading drains the pipe, so the text is kept in m_log and counts run from the service's
    // start.
    m_log += m_process.readAllStandardError();
    // The surrounding spaces make the path match whole: "/v1/me" does not count "/v1/me/devices".
    const QByteArray needle = ' ' + method.toUtf8() + ' ' + path.toUtf8() + ' ';
    return int(m_log.count(needle));
}

// Returns the count last seen, which may be above `count`, or below it after three seconds.
int LocalService::waitForRequestCount(const QString &method, const QString &path, int count)
{
    QDeadlineTimer deadline(3000);
    int seen = requestCount(method, path);
    while (seen < count && !deadline.hasExpired()) {
        m_process.waitForReadyRead(50);
        seen = requestCount(method, path);
    }
    return seen;
}

void LocalService::admin(const QByteArray &method, const QByteArray &body)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/admin/faults").arg(m_port)));
    request.setRawHeader("X-Admin-Token", adminToken().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = network.sendCustomRequest(request, method, body);
    // Admin calls are set-up, not the subject of a test: wait in place.
    QDeadlineTimer deadline(5000);
    // The reply can finish only while events are processed.
    while (!reply->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    reply->ignoreSslErrors();
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    delete reply;
}

void LocalService::addFault(const QJsonObject &rule)
{
    admin("POST", QJsonDocument(rule).toJson(QJsonDocument::Compact));
}

void LocalService::clearFaults()
{
    admin("DELETE", {});
}
