#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real talvik-service on 127.0.0.1 with a free port, started for one test.
// Certificates come from the test certificate directory (development CA,
// server certificates for "localhost" and 127.0.0.1).
class LocalService {
public:
    struct Options {
        QString certificate = QStringLiteral("server"); // server, expired, wrong-name, name-only
        int accessTokenLifetimeSeconds = 0; // 0: the configuration's
    };

    LocalService();
    explicit LocalService(Options options);
    ~LocalService();

    int port() const { return m_port; }
    QString ipBaseUrl() const; // https://127.0.0.1:PORT/v1
    QString healthUrl() const { return QStringLiteral("https://127.0.0.1:%1/health").arg(m_port); }
    QString namedBaseUrl() const; // https://localhost:PORT/v1

    // The last sign-in code mailed to the address.
    QString latestCode(const QString &email) const;
    // How many requests with this method and path the service has logged.
    int requestCount(const QString &method, const QString &path);
    // Waits (briefly) until the service has logged `count` such requests.
    int waitForRequestCount(const QString &method, const QString &path, int count);

    void addFault(const QJsonObject &rule);
    void clearFaults();

    static QString certificateDirectory();
    static QString adminToken() { return QStringLiteral("integration-admin-token"); }

private:
    void admin(const QByteArray &method, const QByteArray &body);

    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_log;
    int m_port = 0;
};

// Trusts the development CA of the test certificates, as a developer's
// deployment file would.
void trustTestCertificateAuthority();
