#include "app/single_instance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSaveFile>
#include <QStandardPaths>

namespace talvik {

namespace {

constexpr int kShowAnswerWaitMs = 1000;
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShowAnswer = QByteArrayLiteral("ok\n");

QString runtimeDirectory()
{
    // Per user and private: the XDG runtime directory on Linux (Qt makes one
    // of mode 0700 when the session has none), the local application data on
    // Windows. Never the shared temporary directory, where another user could
    // take the lock's or the socket's name first.
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!directory.isEmpty())
        return directory;
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/talvik");
}

} // namespace

SingleInstance::SingleInstance(QString role, QString directory, QObject *parent)
    : QObject(parent)
    , m_role(std::move(role))
    , m_directory(directory.isEmpty() ? runtimeDirectory() : std::move(directory))
{
}

SingleInstance::~SingleInstance()
{
    if (m_lock && m_lock->isLocked())
        QFile::remove(filePath(QStringLiteral("talvik-frontend.role")));
}

QString SingleInstance::filePath(const QString &name) const
{
    return QDir(m_directory).filePath(name);
}

QString SingleInstance::showServerName() const
{
    // A full path puts the socket inside the private directory; a bare name
    // would put it in the shared temporary directory. On Windows the same
    // text is a valid pipe name (it has no backslash), unique per user.
    return QDir(m_directory).absoluteFilePath(QStringLiteral("talvik-show"));
}

bool SingleInstance::tryAcquire()
{
    if (m_lock && m_lock->isLocked())
        return true;
    if (!QDir(m_directory).exists()) {
        QDir().mkpath(m_directory);
        QFile::setPermissions(m_directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    m_lock = std::make_unique<QLockFile>(filePath(QStringLiteral("talvik-frontend.lock")));
    // Only a holder that no longer runs makes a lock stale, however old the
    // lock is: a client may run for weeks.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        return false;

    QSaveFile roleFile(filePath(QStringLiteral("talvik-frontend.role")));
    if (roleFile.open(QIODevice::WriteOnly)) {
        roleFile.write(m_role.toUtf8());
        roleFile.commit();
    }
    if (m_role == QLatin1String("client"))
        listenForShowRequests();
    return true;
}

QString SingleInstance::holderRole() const
{
    QFile roleFile(filePath(QStringLiteral("talvik-frontend.role")));
    if (!roleFile.open(QIODevice::ReadOnly))
        return {};
    const QString role = QString::fromUtf8(roleFile.readAll()).trimmed();
    return role == QLatin1String("client") || role == QLatin1String("cli") ? role : QString();
}

void SingleInstance::listenForShowRequests()
{
    m_showServer = new QLocalServer(this);
    m_showServer->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a killed client; only the lock's holder listens.
    QLocalServer::removeServer(showServerName());
    if (!m_showServer->listen(showServerName()))
        qWarning("single instance: cannot listen for show requests: %s",
                 qPrintable(m_showServer->errorString()));
    connect(m_showServer, &QLocalServer::newConnection, this, &SingleInstance::answerShowRequests);
}

void SingleInstance::answerShowRequests()
{
    while (QLocalSocket *connection = m_showServer->nextPendingConnection()) {
        connection->setParent(this);
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        connect(connection, &QLocalSocket::readyRead, this, [this, connection] {
            if (!connection->canReadLine())
                return;
            if (connection->readLine() == kShowRequest) {
                connection->write(kShowAnswer);
                connection->flush();
                emit showRequested();
            }
            connection->disconnectFromServer();
        });
    }
}

bool SingleInstance::askRunningClientToShow()
{
    // Blocking waits: a second launch asks before it starts its event loop.
    QLocalSocket socket;
    socket.connectToServer(showServerName());
    if (!socket.waitForConnected(kShowAnswerWaitMs))
        return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(kShowAnswerWaitMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kShowAnswerWaitMs))
            return false;
    }
    return socket.readLine() == kShowAnswer;
}

} // namespace talvik
