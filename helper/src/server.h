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

    // Creates the socket with its permissions. Throws OptionsError.
    void listen();

    // Answers one request; `subscribe` marks the connection for events.
    QJsonObject handle(const QJsonObject &request, QLocalSocket *connection);

private:
    struct Connection {
        QByteArray buffer;
        uint uid = 0;
        bool subscribed = false;
    };

    void accept();
    void read(QLocalSocket *socket);
    void send(QLocalSocket *socket, const QJsonObject &message);
    void broadcast(const QString &code, const QString &detail);
    QJsonObject dispatch(const QString &method, const QJsonObject &arguments, QLocalSocket *connection);

    HelperOptions m_options;
    Tunnel &m_tunnel;
    Firewall &m_firewall;
    QLocalServer m_server;
    QHash<QLocalSocket *, Connection> m_connections;
};

// The uid of the process at the other end of a Unix socket, or nullopt.
std::optional<uint> peerUid(qintptr descriptor);

} // namespace talvik::helper
