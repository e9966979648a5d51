#include "server.h"

#include "firewall.h"
#include "nft_ruleset.h"
#include "peer_access.h"
#include "tunnel.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvik::helper {

namespace {

QJsonObject failure(const QJsonValue &id, const QString &message)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

QJsonObject success(const QJsonValue &result, const QString &detail = {})
{
    QJsonObject answer {{QStringLiteral("ok"), true}, {QStringLiteral("result"), result}};
    if (!detail.isEmpty())
        answer.insert(QStringLiteral("detail"), detail);
    return answer;
}

QString argument(const QJsonObject &arguments, const char *name)
{
    return arguments.value(QLatin1String(name)).toString();
}

// The methods that change the tunnel or the firewall rules: while these
// belong to one user, the others' calls are refused.
const QSet<QString> &changingMethods()
{
    static const QSet<QString> methods {QStringLiteral("start"), QStringLiteral("stop"),
                                        QStringLiteral("firewall.set")};
    return methods;
}

// What clients ask all the time (the client polls the stage and the
// counters): logged at most once a minute per method.
const QSet<QString> &frequentMethods()
{
    static const QSet<QString> methods {QStringLiteral("stage"), QStringLiteral("stats"), QStringLiteral("subscribe")};
    return methods;
}
constexpr std::chrono::seconds kFrequentLogInterval {60};

bool isRunning(const QString &stage)
{
    return stage == QLatin1String("connecting") || stage == QLatin1String("connected")
           || stage == QLatin1String("disconnecting");
}

// The socket's directory, held open while the socket is made: it must be a
// real directory (not a symlink), owned by the helper's user or root, and
// writable by nobody else, so that no one can swap what is created in it.
class DirectoryHandle {
public:
    explicit DirectoryHandle(const QString &path)
        : m_descriptor(open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {
        struct stat status {};
        QString refusal;
        if (m_descriptor < 0 || fstat(m_descriptor, &status) != 0)
            refusal = QStringLiteral("cannot be opened (a symlink is refused)");
        else if (status.st_uid != 0 && status.st_uid != geteuid())
            refusal = QStringLiteral("is not owned by root");
        else if (status.st_mode & (S_IWGRP | S_IWOTH))
            refusal = QStringLiteral("is writable by others");
        if (refusal.isEmpty())
            return;
        if (m_descriptor >= 0)
            close(m_descriptor);
        throw OptionsError(QStringLiteral("the socket directory %1 %2").arg(path, refusal).toStdString());
    }
    ~DirectoryHandle() { close(m_descriptor); }
    DirectoryHandle(const DirectoryHandle &) = delete;
    DirectoryHandle &operator=(const DirectoryHandle &) = delete;

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

// The group that may open the socket: the configured one, else the allowed
// group, else the primary group of a single allowed user. Without any only
// root can open it.
std::optional<gid_t> socketGroup(const HelperOptions &options)
{
    if (options.socketGroup)
        return *options.socketGroup;
    if (options.allowedGroup)
        return *options.allowedGroup;
    QList<uint> users;
    for (const uint uid : options.allowedUids) {
        if (uid != 0)
            users.append(uid);
    }
    if (users.size() > 1)
        qWarning().noquote() << "several users are allowed but no socket_group is set: only root can open the socket";
    if (users.size() != 1)
        return std::nullopt;
    const passwd *entry = getpwuid(users.first());
    if (!entry) {
        qWarning().noquote() << "allowed uid" << users.first() << "has no user entry: only root can open the socket";
        return std::nullopt;
    }
    return entry->pw_gid;
}

} // namespace

std::optional<uint> peerUid(qintptr descriptor)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials.uid;
}

Server::Server(HelperOptions options, Tunnel &tunnel, Firewall &firewall, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_tunnel(tunnel), m_firewall(firewall),
      m_server(new QLocalServer(this)), m_peerIdentity(peerUid), m_logThrottle(kFrequentLogInterval),
      m_tunnelRunning(isRunning(tunnel.stage()))
{
    connect(m_server, &QLocalServer::newConnection, this, &Server::accept);
    connect(&m_tunnel, &Tunnel::stageChanged, this, &Server::stageChanged);
}

Server::~Server()
{
    // The sockets die with the listening server, after the connection table:
    // they must not call back into it.
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        it.key()->disconnect(this);
}

void Server::listen()
{
    const QFileInfo socketFile(m_options.socketPath);
    const QString path = socketFile.absoluteFilePath();
    const QString dir = socketFile.absolutePath();
    if (!QDir().mkpath(dir))
        throw OptionsError(QStringLiteral("cannot create %1").arg(dir).toStdString());
    const DirectoryHandle directory(dir);
    QLocalServer::removeServer(path);

    const std::optional<gid_t> group = socketGroup(m_options);
    // The socket gets its mode when it is created (no later chmod that a
    // swapped path could redirect); it is never open to others, and only to
    // the helper's own group until that group is replaced just below.
    const mode_t previous = umask(group ? 0117 : 0177);
    const bool listening = m_server->listen(path);
    umask(previous);
    if (!listening)
        throw OptionsError(QStringLiteral("cannot listen on %1: %2").arg(path, m_server->errorString()).toStdString());
    if (group) {
        // The owner stays the helper's user; only the group changes.
        const QByteArray name = QFile::encodeName(socketFile.fileName());
        if (fchownat(directory.descriptor(), name.constData(), static_cast<uid_t>(-1), *group, AT_SYMLINK_NOFOLLOW) != 0)
            throw OptionsError(QStringLiteral("cannot give %1 to group %2").arg(path).arg(*group).toStdString());
    }
    qInfo().noquote() << "listening on" << path;
}

bool Server::admits(uint uid) const
{
    // The group databases are asked only when the uid alone cannot decide.
    if (m_options.allowedUids.contains(uid) || !m_options.allowedGroup)
        return m_options.allowedUids.contains(uid);
    return peerAllowed(uid, m_options.allowedUids, lookUpGroup(*m_options.allowedGroup), lookUpAccount(uid));
}

void Server::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        const auto uid = m_peerIdentity(socket->socketDescriptor());
        QString refusal;
        if (!uid || !admits(*uid)) {
            const QString who = uid ? QStringLiteral("uid %1").arg(*uid) : QStringLiteral("an unknown caller");
            qWarning().noquote() << "refused connection from" << who;
            refusal = QStringLiteral("%1 is not allowed to use the tunnel helper").arg(who);
        } else if (*uid != 0 && connectionsOf(*uid) >= kMaxConnectionsPerUser) {
            // Each connection may hold a few MiB of unread output: a user
            // opening more and more would exhaust the helper's memory.
            if (const auto rest = throttle(QStringLiteral("too many connections")))
                qWarning().noquote() << "refused connection from uid" << *uid << "(too many connections)" + *rest;
            refusal = QStringLiteral("too many connections to the tunnel helper");
        }
        if (!refusal.isEmpty()) {
            send(socket, failure(QJsonValue::Null, refusal));
            // The answer is with the kernel after send(); the socket can go.
            socket->disconnectFromServer();
            socket->deleteLater();
            continue;
        }
        auto *stall = new QTimer(socket);
        stall->setSingleShot(true);
        connect(stall, &QTimer::timeout, this, [uid, socket] {
            qWarning().noquote() << "closed a connection of uid" << *uid << "that stopped reading its answers";
            socket->abort();
        });
        m_connections.insert(socket, Connection {{}, *uid, false, false, stall});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::bytesWritten, this, [this, socket] { resumeIfDrained(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

qsizetype Server::connectionsOf(uint uid) const
{
    return std::count_if(m_connections.cbegin(), m_connections.cend(),
                         [uid](const Connection &connection) { return connection.uid == uid; });
}

void Server::read(QLocalSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    if (!it->paused)
        it->buffer += socket->readAll();
    for (;;) {
        // The connection may have gone during a long request.
        it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
        if (it->paused) {
            // Its requests wait until its answers drain; a caller that goes
            // on sending meanwhile is not served any more.
            if (it->buffer.size() + socket->bytesAvailable() > m_limits.closeAbove) {
                qWarning().noquote() << "closed a connection of uid" << it->uid << "that sends but does not read";
                socket->abort();
            }
            return;
        }
        const qsizetype newline = it->buffer.indexOf('\n');
        if (newline < 0)
            break;
        const QByteArray line = it->buffer.left(newline);
        it->buffer.remove(0, newline + 1);
        if (line.trimmed().isEmpty())
            continue;
        if (line.size() > kMaxRequestSize) {
            send(socket, failure(QJsonValue::Null, QStringLiteral("request larger than 64 KiB")));
            socket->disconnectFromServer();
            return;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (!document.isObject()) {
            send(socket, failure(QJsonValue::Null, QStringLiteral("request is not a JSON object")));
            continue;
        }
        send(socket, handle(document.object(), socket, it->uid));
    }
    if (it->buffer.size() > kMaxRequestSize) {
        send(socket, failure(QJsonValue::Null, QStringLiteral("request larger than 64 KiB")));
        socket->disconnectFromServer();
    }
}

QJsonObject Server::handle(const QJsonObject &request, QLocalSocket *connection, uint uid)
{
    // Nothing the caller sent is logged or echoed unless it is one of the
    // helper's own names: a stray line could hold a private key.
    const QJsonValue id = request.value(QStringLiteral("id"));
    if (!id.isDouble() || id.toDouble() != static_cast<double>(id.toInteger()))
        return failure(QJsonValue::Null, QStringLiteral("request needs an integer \"id\""));
    const QJsonValue methodName = request.value(QStringLiteral("method"));
    if (!methodName.isString())
        return failure(id, QStringLiteral("request needs a \"method\""));
    const auto method = methods().constFind(methodName.toString());
    if (method == methods().constEnd())
        return failure(id, QStringLiteral("unknown method"));
    const QString name = method.key();
    const QJsonValue arguments = request.value(QStringLiteral("args"));
    if (!arguments.isUndefined() && !arguments.isObject())
        return failure(id, QStringLiteral("\"args\" must be an object"));
    const QJsonObject argumentObject = arguments.toObject();
    for (auto it = argumentObject.begin(); it != argumentObject.end(); ++it) {
        if (!it.value().isString())
            return failure(id, QStringLiteral("every argument must be text"));
    }

    const bool changing = changingMethods().contains(name);
    if (changing && !mayChange(uid)) {
        logRefusal(name, uid);
        return failure(id, QStringLiteral("the tunnel belongs to another user"));
    }
    if (changing)
        take(uid, name == QLatin1String("start"));

    // Arguments are never logged: the configuration holds the private key.
    logRequest(name);
    QJsonObject answer;
    try {
        answer = (this->*method.value())(argumentObject, connection);
        answer.insert(QStringLiteral("id"), id);
    } catch (const std::exception &error) {
        qWarning().noquote() << name << "failed:" << error.what();
        answer = failure(id, QString::fromUtf8(error.what()));
    }
    // A stop, a failed start or the last rule deleted may free them.
    if (changing)
        releaseIfIdle();
    return answer;
}

bool Server::mayChange(uint uid) const
{
    return uid == 0 || !m_owner || *m_owner == uid;
}

void Server::take(uint uid, bool starting)
{
    // The tunnel belongs to whoever starts it (root's start takes a user's
    // tunnel, and the rules in force with it); a rule change takes only
    // what is free.
    if (starting || !m_owner)
        m_owner = uid;
}

void Server::releaseIfIdle()
{
    if (!m_tunnelRunning && m_firewall.active().isEmpty())
        m_owner.reset();
}

void Server::logRequest(const QString &method)
{
    if (!frequentMethods().contains(method)) {
        qInfo().noquote() << "request" << method;
        return;
    }
    if (const auto rest = throttle(method))
        qInfo().noquote() << "request" << method + *rest;
}

void Server::logRefusal(const QString &method, uint uid)
{
    // Refusals cost the caller nothing, so they are held back like polls.
    if (const auto rest = throttle(QStringLiteral("refused ") + method))
        qWarning().noquote() << "refused" << method << "of uid" << uid << "(the tunnel belongs to another user)" + *rest;
}

std::optional<QString> Server::throttle(const QString &key)
{
    const auto heldBack = m_logThrottle.admit(key, LogThrottle::Clock::now());
    if (!heldBack)
        return std::nullopt;
    return *heldBack ? QStringLiteral(" (%1 more since the last such line)").arg(*heldBack) : QString();
}

const QHash<QString, Server::Method> &Server::methods()
{
    static const QHash<QString, Method> table {
        {QStringLiteral("initialize"), &Server::initialize},
        {QStringLiteral("start"), &Server::start},
        {QStringLiteral("stop"), &Server::stop},
        {QStringLiteral("stage"), &Server::stage},
        {QStringLiteral("subscribe"), &Server::subscribe},
        {QStringLiteral("firewall.set"), &Server::firewallSet},
        {QStringLiteral("stats"), &Server::stats},
    };
    return table;
}

QJsonObject Server::initialize(const QJsonObject &arguments, QLocalSocket *)
{
    // The service name of other platforms is accepted and has no use here.
    const QString adapter = argument(arguments, "localizedDescription");
    if (!adapter.isEmpty() && adapter != kAdapterName)
        throw HelperError(QStringLiteral("the adapter is named %1").arg(kAdapterName).toStdString());
    if (!programAvailable(QStringLiteral("wireguard-go")) && !programAvailable(QStringLiteral("amneziawg-go")))
        throw HelperError("neither wireguard-go nor amneziawg-go is installed");
    return success(QJsonValue::Null);
}

QJsonObject Server::start(const QJsonObject &arguments, QLocalSocket *)
{
    const QString config = argument(arguments, "wgQuickConfig");
    if (config.isEmpty())
        throw HelperError("start needs \"wgQuickConfig\"");
    return success(QJsonValue::Null, m_tunnel.start(config));
}

QJsonObject Server::stop(const QJsonObject &, QLocalSocket *)
{
    m_tunnel.stop();
    return success(QJsonValue::Null);
}

QJsonObject Server::stage(const QJsonObject &, QLocalSocket *)
{
    return success(m_tunnel.stage(), m_tunnel.stageDetail());
}

QJsonObject Server::subscribe(const QJsonObject &, QLocalSocket *connection)
{
    auto it = m_connections.find(connection);
    if (it != m_connections.end())
        it->subscribed = true;
    return success(QJsonValue::Null);
}

QJsonObject Server::firewallSet(const QJsonObject &arguments, QLocalSocket *connection)
{
    // Without "rules" a mistaken request would drop every rule.
    if (!arguments.contains(QLatin1String("rules")))
        throw HelperError("firewall.set needs \"rules\"");
    const QSet<QString> names = parseRuleNames(argument(arguments, "rules"));
    const QList<Cidr> exclusions = parseExclusions(argument(arguments, "exclude"));
    return success(QJsonValue::Null, m_firewall.set(names, exclusions, m_connections.value(connection).uid));
}

QJsonObject Server::stats(const QJsonObject &, QLocalSocket *)
{
    return success(Tunnel::statistics());
}

void Server::send(QLocalSocket *socket, const QJsonObject &message)
{
    socket->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    socket->flush();
    limitOutput(socket);
}

void Server::limitOutput(QLocalSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return; // a refused caller's only answer
    const qint64 unsent = socket->bytesToWrite();
    if (unsent > m_limits.closeAbove) {
        qWarning().noquote() << "closed a connection of uid" << it->uid << "that does not read its answers";
        socket->abort();
    } else if (unsent > m_limits.pauseAbove && !it->paused) {
        it->paused = true;
        it->stall->start(m_limits.stallTimeout);
    }
}

void Server::resumeIfDrained(QLocalSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end() || !it->paused || socket->bytesToWrite() > m_limits.pauseAbove / 2)
        return;
    it->paused = false;
    it->stall->stop();
    // Its waiting requests are read from the event loop: this signal may
    // come from inside a write to this very connection.
    QMetaObject::invokeMethod(
        this, [this, pending = QPointer<QLocalSocket>(socket)] {
            if (pending)
                read(pending);
        },
        Qt::QueuedConnection);
}

void Server::stageChanged(const QString &code, const QString &detail)
{
    // A lost tunnel frees the helper when no rule is left in force.
    m_tunnelRunning = isRunning(code);
    releaseIfIdle();
    broadcast(code, detail);
}

void Server::broadcast(const QString &code, const QString &detail)
{
    const QJsonObject event {{QStringLiteral("event"), QStringLiteral("stage")},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("detail"), detail}};
    // A failed write may drop its connection from the table at once, so
    // the subscribers are collected first.
    QList<QPointer<QLocalSocket>> subscribers;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        if (it->subscribed)
            subscribers.append(it.key());
    }
    for (const QPointer<QLocalSocket> &socket : subscribers) {
        if (socket && m_connections.contains(socket))
            send(socket, event);
    }
}

} // namespace talvik::helper
