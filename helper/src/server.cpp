#include "server.h"

#include "firewall.h"
#include "nft_ruleset.h"
#include "tunnel.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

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
    : QObject(parent), m_options(std::move(options)), m_tunnel(tunnel), m_firewall(firewall)
{
    connect(&m_server, &QLocalServer::newConnection, this, &Server::accept);
    connect(&m_tunnel, &Tunnel::stageChanged, this, &Server::broadcast);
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
    const QString path = m_options.socketPath;
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        throw OptionsError(QStringLiteral("cannot create %1").arg(dir).toStdString());
    QLocalServer::removeServer(path);

    // The socket must never exist with wider permissions, not even briefly.
    const mode_t previous = umask(0077);
    const bool listening = m_server.listen(path);
    umask(previous);
    if (!listening)
        throw OptionsError(QStringLiteral("cannot listen on %1: %2").arg(path, m_server.errorString()).toStdString());

    const QByteArray native = QFile::encodeName(path);
    QList<uint> users;
    for (const uint uid : m_options.allowedUids) {
        if (uid != 0)
            users.append(uid);
    }
    if (m_options.socketGroup) {
        if (chown(native.constData(), 0, *m_options.socketGroup) != 0 || chmod(native.constData(), 0660) != 0)
            throw OptionsError(QStringLiteral("cannot give %1 to its group").arg(path).toStdString());
    } else if (users.size() == 1) {
        if (chown(native.constData(), users.first(), static_cast<gid_t>(-1)) != 0)
            throw OptionsError(QStringLiteral("cannot give %1 to uid %2").arg(path).arg(users.first()).toStdString());
    } else if (users.size() > 1) {
        qWarning().noquote() << "several users are allowed but no socket_group is set: only root can open the socket";
    }
    qInfo().noquote() << "listening on" << path;
}

void Server::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        const auto uid = peerUid(socket->socketDescriptor());
        if (!uid || !m_options.allowedUids.contains(*uid)) {
            const QString who = uid ? QStringLiteral("uid %1").arg(*uid) : QStringLiteral("an unknown caller");
            qWarning().noquote() << "refused connection from" << who;
            send(socket, failure(QJsonValue::Null, QStringLiteral("%1 is not allowed to use the tunnel helper").arg(who)));
            socket->disconnectFromServer();
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        m_connections.insert(socket, Connection {{}, *uid, false});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void Server::read(QLocalSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer += socket->readAll();
    for (;;) {
        // The connection may have gone during a long request.
        it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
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
        send(socket, handle(document.object(), socket));
    }
    if (it->buffer.size() > kMaxRequestSize) {
        send(socket, failure(QJsonValue::Null, QStringLiteral("request larger than 64 KiB")));
        socket->disconnectFromServer();
    }
}

QJsonObject Server::handle(const QJsonObject &request, QLocalSocket *connection)
{
    const QJsonValue id = request.value(QStringLiteral("id"));
    if (!id.isDouble() || id.toDouble() != static_cast<double>(id.toInteger()))
        return failure(QJsonValue::Null, QStringLiteral("request needs an integer \"id\""));
    const QJsonValue method = request.value(QStringLiteral("method"));
    if (!method.isString())
        return failure(id, QStringLiteral("request needs a \"method\""));
    const QJsonValue arguments = request.value(QStringLiteral("args"));
    if (!arguments.isUndefined() && !arguments.isObject())
        return failure(id, QStringLiteral("\"args\" must be an object"));
    const QJsonObject argumentObject = arguments.toObject();
    for (auto it = argumentObject.begin(); it != argumentObject.end(); ++it) {
        if (!it.value().isString())
            return failure(id, QStringLiteral("argument \"%1\" must be text").arg(it.key().left(40)));
    }

    QJsonObject answer;
    try {
        answer = dispatch(method.toString(), argumentObject, connection);
    } catch (const std::exception &error) {
        qWarning().noquote() << method.toString() << "failed:" << error.what();
        return failure(id, QString::fromUtf8(error.what()));
    }
    answer.insert(QStringLiteral("id"), id);
    return answer;
}

QJsonObject Server::dispatch(const QString &method, const QJsonObject &arguments, QLocalSocket *connection)
{
    // Arguments are never logged: the configuration holds the private key.
    qInfo().noquote() << "request" << method;
    if (method == QLatin1String("initialize")) {
        // The service name of other platforms is accepted and has no use here.
        const QString adapter = argument(arguments, "localizedDescription");
        if (!adapter.isEmpty() && adapter != kAdapterName)
            throw HelperError(QStringLiteral("the adapter is named %1, not \"%2\"").arg(kAdapterName, adapter.left(40)).toStdString());
        if (!programAvailable(QStringLiteral("wireguard-go")) && !programAvailable(QStringLiteral("amneziawg-go")))
            throw HelperError("neither wireguard-go nor amneziawg-go is installed");
        return success(QJsonValue::Null);
    }
    if (method == QLatin1String("start")) {
        const QString config = argument(arguments, "wgQuickConfig");
        if (config.isEmpty())
            throw HelperError("start needs \"wgQuickConfig\"");
        const QString detail = m_tunnel.start(config);
        // A kill switch in force must let the new endpoint through.
        m_firewall.refresh();
        return success(QJsonValue::Null, detail);
    }
    if (method == QLatin1String("stop")) {
        m_tunnel.stop();
        return success(QJsonValue::Null);
    }
    if (method == QLatin1String("stage"))
        return success(m_tunnel.stage(), m_tunnel.stageDetail());
    if (method == QLatin1String("subscribe")) {
        auto it = m_connections.find(connection);
        if (it != m_connections.end())
            it->subscribed = true;
        return success(QJsonValue::Null);
    }
    if (method == QLatin1String("firewall.add")) {
        m_firewall.add(argument(arguments, "rule"));
        return success(QJsonValue::Null);
    }
    if (method == QLatin1String("firewall.delete")) {
        m_firewall.remove(argument(arguments, "rule"));
        return success(QJsonValue::Null);
    }
    if (method == QLatin1String("stats"))
        return success(Tunnel::statistics());
    throw HelperError(QStringLiteral("unknown method \"%1\"").arg(method.left(40)).toStdString());
}

void Server::send(QLocalSocket *socket, const QJsonObject &message)
{
    socket->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    socket->flush();
}

void Server::broadcast(const QString &code, const QString &detail)
{
    const QJsonObject event {{QStringLiteral("event"), QStringLiteral("stage")},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("detail"), detail}};
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->subscribed)
            send(it.key(), event);
    }
}

} // namespace talvik::helper
