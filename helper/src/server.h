#pragma once

#include "helper_options.h"
#include "log_throttle.h"

#include <QHash>
#include <QJsonObject>
#include <QLocalServer>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class QLocalSocket;
class QTimer;

namespace talvik::helper {

class Firewall;
class Tunnel;

inline constexpr qsizetype kMaxRequestSize = 64 * 1024;
// Connections one user other than root may hold at a time.
inline constexpr qsizetype kMaxConnectionsPerUser = 8;

// How much a connection may leave unread: answers and events the caller does
// not take stay in the helper's memory.
struct OutputLimits {
    // Above this many unsent bytes no more requests of the connection are
    // served, until its output has drained to half of it.
    qint64 pauseAbove = 1024 * 1024;
    // Above this many unsent bytes (events still reach a paused subscriber),
    // or as many bytes of requests waiting while it is paused, it is closed.
    qint64 closeAbove = 2 * 1024 * 1024;
    // A connection that stays paused this long is closed.
    std::chrono::milliseconds stallTimeout {30000};
};

// The helper's Unix socket: newline-delimited JSON requests from allowed
// users, answers in any order matched by id, stage events to subscribers.
// The tunnel and the firewall rules belong to the user who took them (see
// PROTOCOL.md): other users may not change them until they are free again.
class Server : public QObject {
    Q_OBJECT
public:
    // The uid at the other end of an accepted socket, or nullopt.
    using PeerIdentity = std::function<std::optional<uint>(qintptr descriptor)>;

    Server(HelperOptions options, Tunnel &tunnel, Firewall &firewall, QObject *parent = nullptr);
    ~Server() override;

    // Replace how callers are identified (SO_PEERCRED) and how much output
    // a connection may hold: the tests act as several users through one
    // process and reach the bounds quickly.
    void setPeerIdentity(PeerIdentity identity) { m_peerIdentity = std::move(identity); }
    void setOutputLimits(const OutputLimits &limits) { m_limits = limits; }

    // Creates the socket in a directory only its owner can change, owned by
    // the helper's user (root) and open to one group at most. Throws
    // OptionsError.
    void listen();

private:
    struct Connection {
        QByteArray buffer;
        uint uid = 0;
        bool subscribed = false;
        // Too much unsent output: its requests wait until it drains.
        bool paused = false;
        QTimer *stall = nullptr; // runs while paused; closes the connection
    };

    // One method: its arguments (all text) and the connection it came on.
    using Method = QJsonObject (Server::*)(const QJsonObject &arguments, QLocalSocket *connection);
    static const QHash<QString, Method> &methods();

    void accept();
    // Whether the caller with this uid may use the helper.
    bool admits(uint uid) const;
    qsizetype connectionsOf(uint uid) const;
    void read(QLocalSocket *socket);
    // Answers one request of the caller with this uid; `subscribe` marks
    // the connection for events.
    QJsonObject handle(const QJsonObject &request, QLocalSocket *connection, uint uid);
    void send(QLocalSocket *socket, const QJsonObject &message);
    // Pauses or closes a connection whose unsent output is over the limits.
    void limitOutput(QLocalSocket *socket);
    void resumeIfDrained(QLocalSocket *socket);
    void broadcast(const QString &code, const QString &detail);
    void stageChanged(const QString &code, const QString &detail);

    // Whether the caller may now run a method that changes the tunnel or
    // the firewall rules.
    bool mayChange(uint uid) const;
    void take(uint uid, bool starting);
    void releaseIfIdle();
    void logRequest(const QString &method);
    void logRefusal(const QString &method, uint uid);
    // The end of a line that stands for the ones held back before it, or
    // nullopt when this line is held back too.
    std::optional<QString> throttle(const QString &key);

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
    PeerIdentity m_peerIdentity;
    OutputLimits m_limits;
    LogThrottle m_logThrottle;
    // The uid the tunnel and the rules in force belong to; nullopt while
    // both are free (no tunnel running, no rule in force).
    std::optional<uint> m_owner;
    bool m_tunnelRunning = false;
};

// The uid of the process at the other end of a Unix socket, or nullopt.
std::optional<uint> peerUid(qintptr descriptor);

} // namespace talvik::helper
