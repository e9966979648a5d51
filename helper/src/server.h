#pragma once

#include "helper_options.h"

#include <QHash>
#include <QJsonObject>
#include <QLocalServer>
#include <QObject>

class QLocalSocket;

namespace talvik::helper {

class Firewall;
class Tunnel;

inline constexpr qsizetype kMaxRequestSize = 64 * 1024;

// The helper's Unix socket: newline-delimited JSON requests from allowed
// users, answers in any order matched by id, stage events to subscribers.
class Server : public QObject {
    Q_OBJECT
public:
    Server(HelperOptions options, Tunnel &tunnel, Firewall &firewall, QObject *parent = nullptr);
    ~Server() override;

    // Creates the socket in a directory only its owner can change, owned by
    // the helper's user (root) and open to one group at most. Throws
    // OptionsError.
    void listen();

    // Answers one request; `subscribe` marks the connection for events.
    QJsonObject handle(const QJsonObject &request, QLocalSocket *connection);

private:
    struct Connection {
        QByteArray buffer;
        uint uid = 0;
        bool subscribed = false;
    };

    // One method: its arguments (all text) and the connection it came on.
    using Method = QJsonObject (Server::*)(const QJsonObject &arguments, QLocalSocket *connection);
    static const QHash<QString, Method> &methods();

    void accept();
    // Whether the caller with this uid may use the helper.
    bool admits(uint uid) const;
    void read(QLocalSocket *socket);
    void send(QLocalSocket *socket, const QJsonObject &message);
    void broadcast(const QString &code, const QString &detail);

    QJsonObject initialize(const QJsonObject &arguments, QLocalSocket *connection);
    QJsonObject start(const QJsonObject &arguments, QLocalSocket *connection);
    QJsonObject stop(const QJsonObject &arguments, QLocalSocket *connection);
    QJsonObject stage(const QJsonObject &arguments, QLocalSocket *connection);
    QJsonObject subscribe(const QJsonObject &arguments, QLocalSocket *connection);
    QJsonObject firewallSet(const QJsonObject &arguments, QLocalSocket *connection);
    QJsonObject stats(const QJsonObject &arguments, QLocalSocket *connection);

    HelperOptions m_options;
    Tunnel &m_tunnel;
    Firewall &m_firewall;
    // A child, so that the sockets it accepts are found in this object's tree.
    QLocalServer *m_server;
    QHash<QLocalSocket *, Connection> m_connections;
};

// The uid of the process at the other end of a Unix socket, or nullopt.
std::optional<uint> peerUid(qintptr descriptor);

} // namespace talvik::helper
