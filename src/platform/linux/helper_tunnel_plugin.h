#pragma once

#include "platform/adapter_stats.h"
#include "platform/tunnel_plugin.h"

#include <QHash>
#include <QJsonObject>
#include <QLocalSocket>
#include <QTimer>

#include <chrono>

namespace talvik {

// The tunnel plug-in on Linux: the privileged helper daemon, reached over its
// Unix socket with newline-delimited JSON. Requests carry ids and may be
// answered in any order; stage events arrive on the same connection after a
// "subscribe". When the helper goes away, pending requests fail, a tunnel
// that was up is reported lost, and the plug-in keeps trying to reconnect.
class HelperTunnelPlugin final : public TunnelPlugin {
    Q_OBJECT
public:
    static QString defaultSocketPath() { return QStringLiteral("/run/talvik/helper.sock"); }

    explicit HelperTunnelPlugin(QString socketPath = defaultSocketPath(), QObject *parent = nullptr);
    ~HelperTunnelPlugin() override;

    QCoro::Task<std::optional<QString>> request(QString method, QMap<QString, QString> arguments) override;

    // Puts exactly these rules (by name) in force in one step, with the
    // networks split tunnelling leaves outside the tunnel; throws
    // TunnelPluginError.
    QCoro::Task<> firewallSet(QStringList rules, QStringList excludedNetworks);
    // The adapter's byte counters; throws TunnelPluginError.
    QCoro::Task<AdapterTraffic> stats();

    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }
    void setReconnectInterval(std::chrono::milliseconds interval) { m_reconnectTimer.setInterval(interval); }

private:
    struct Answer {
        bool ok = false;
        QJsonValue result;
        QString error;
    };
    // One waiting request. Its notifier signals exactly once, when the answer
    // arrives or the connection ends: a signal emitted several times before
    // the awaiting coroutine runs would resume it more than once.
    struct Pending {
        QObject *notifier = nullptr;
        std::optional<Answer> answer;
        bool settled = false;
    };

    QCoro::Task<QJsonValue> call(QString method, QJsonObject arguments);
    QCoro::Task<bool> ensureConnected();
    void send(qint64 id, const QString &method, const QJsonObject &arguments);
    void settle(qint64 id, std::optional<Answer> answer);
    void readLines();
    void connectionLost();
    void tryReconnect();

    QString m_socketPath;
    QLocalSocket *m_socket = nullptr;
    QByteArray m_buffer;
    qint64 m_nextId = 0;
    QHash<qint64, Pending> m_pending;
    qint64 m_subscribeId = -1;
    QString m_refusal;        // a message the helper sent before closing
    QString m_lastStage;      // the last stage event seen
    QTimer m_reconnectTimer;
    std::chrono::milliseconds m_requestTimeout {60000};
};

} // namespace talvik
