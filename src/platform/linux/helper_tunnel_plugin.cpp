/*
 * Turns method calls into JSON lines on one local socket and matches the answers to the waiting
 * coroutines by id. call() is the common path: it connects if need be, registers an entry in
 * m_pending, sends the line and sleeps on that entry's notifier. readLines() and connectionLost()
 * wake it through settle(), while stage events leave as a signal. After a lost connection a timer
 * retries until ensureConnected() succeeds and subscribes again. A coroutine can outlive the
 * object, so call() and ensureConnected() test a QPointer to it after waiting, before touching
 * members.
 */
#include "platform/linux/helper_tunnel_plugin.h"

#include <QJsonDocument>
#include <QPointer>

#include <QCoro/QCoroLocalSocket>
#include <QCoro/QCoroSignal>

namespace talvik {

namespace detail {

// One per request, so that a wake-up reaches only the call() that waits for that id.
class AnswerNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void settled();
};

} // namespace detail

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw TunnelPluginError(message.toStdString());
}

} // namespace

HelperTunnelPlugin::HelperTunnelPlugin(QString socketPath, QObject *parent)
    : TunnelPlugin(parent), m_socketPath(std::move(socketPath))
{
    m_reconnectTimer.setInterval(std::chrono::seconds(1));
    connect(&m_reconnectTimer, &QTimer::timeout, this, &HelperTunnelPlugin::tryReconnect);
}

HelperTunnelPlugin::~HelperTunnelPlugin()
{
    if (m_socket) {
        // No "lost tunnel" report for a plug-in that is going away.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

// Gives true once the socket is connected and a subscription has been sent. Calls that overlap
// share one attempt: a later one finds the socket connecting, skips the start and only waits for
// the outcome.
QCoro::Task<bool> HelperTunnelPlugin::ensureConnected()
{
    if (!m_socket) {
        m_socket = new QLocalSocket(this);
        connect(m_socket, &QLocalSocket::readyRead, this, &HelperTunnelPlugin::readLines);
        connect(m_socket, &QLocalSocket::disconnected, this, &HelperTunnelPlugin::connectionLost);
    }
    if (m_socket->state() == QLocalSocket::ConnectedState)
        co_return true;
    QPointer<HelperTunnelPlugin> self(this);
    QPointer<QLocalSocket> socket(m_socket);
    if (m_socket->state() == QLocalSocket::UnconnectedState) {
        // Neither a half line nor a refusal from the previous connection may carry over into the
        // new one.
        m_refusal.clear();
        m_buffer.clear();
        m_socket->connectToServer(m_socketPath);
        // A missing socket or a refused connection fails at once.
        if (m_socket->state() == QLocalSocket::UnconnectedState)
            co_return false;
    }
    const bool connected = co_await qCoro(m_socket).waitForConnected(std::chrono::milliseconds(3000));
    if (!self || !socket)
        co_return false;
    if (!connected || m_socket->state() != QLocalSocket::ConnectedState) {
        m_socket->abort();
        co_return false;
    }
    // Several waiters can get here for the same connection; the first sets the id, so only one
    // subscribe goes out. On a fresh object that takes id 1 and the first request gets 2.
    if (m_subscribeId < 0) {
        // Events flow on every connection that asked for them.
        m_subscribeId = ++m_nextId;
        send(m_subscribeId, QStringLiteral("subscribe"), {});
    }
    m_reconnectTimer.stop();
    co_return true;
}

void HelperTunnelPlugin::send(qint64 id, const QString &method, const QJsonObject &arguments)
{
    const QJsonObject request {{QStringLiteral("id"), id},
                               {QStringLiteral("method"), method},
                               {QStringLiteral("args"), arguments}};
    m_socket->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    m_socket->flush();
}

QCoro::Task<QJsonValue> HelperTunnelPlugin::call(QString method, QJsonObject arguments)
{
    QPointer<HelperTunnelPlugin> self(this);
    const bool connected = co_await ensureConnected();
    if (!self)
        fail(QStringLiteral("the tunnel plug-in was closed"));
    if (!connected) {
        throw TunnelPluginUnavailable(
            QStringLiteral("the tunnel helper is not running (cannot connect to %1)")
                .arg(m_socketPath)
                .toStdString());
    }

    const qint64 id = ++m_nextId;
    auto *notifier = new detail::AnswerNotifier(this);
    // Registered before sending, so that the answer finds its entry.
    m_pending.insert(id, Pending {notifier, std::nullopt, false});
    send(id, method, arguments);

    // Answers come in any order: wait for ours, the end of the connection or
    // the time-out, whichever is first.
    const auto settled = co_await qCoro(notifier, &detail::AnswerNotifier::settled, m_requestTimeout);
    if (!self)
        fail(QStringLiteral("the tunnel plug-in was closed"));
    // Taking the entry out after a time-out makes a late answer an unknown id, which settle()
    // ignores. The answer is looked at before the time-out flag, so one that arrived just as time
    // ran out still counts.
    const Pending pending = m_pending.take(id);
    notifier->deleteLater();
    const std::optional<Answer> answer = pending.answer;
    if (!answer) {
        if (!settled)
            fail(QStringLiteral("the tunnel helper did not answer %1 in time").arg(method));
        const QString reason = m_refusal.isEmpty() ? QStringLiteral("the tunnel helper closed the connection")
                                                    : QStringLiteral("the tunnel helper refused: %1").arg(m_refusal);
        fail(QStringLiteral("%1 (%2)").arg(reason, method));
    }
    if (!answer->ok)
        fail(QStringLiteral("%1 failed: %2").arg(method, answer->error));
    co_return answer->result;
}

void HelperTunnelPlugin::readLines()
{
    m_buffer += m_socket->readAll();
    for (;;) {
        // A read may end in the middle of a line or hold several: the unfinished rest stays in
        // m_buffer until its newline comes.
        const qsizetype newline = m_buffer.indexOf('\n');
        if (newline < 0)
            return;
        const QByteArray line = m_buffer.left(newline);
        m_buffer.remove(0, newline + 1);
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        if (message.value(QStringLiteral("event")).toString() == QLatin1String("stage")) {
            m_lastStage = message.value(QStringLiteral("code")).toString();
            emit stageEvent(m_lastStage);
            continue;
        }
        const QJsonValue idValue = message.value(QStringLiteral("id"));
        Answer answer;
        answer.ok = message.value(QStringLiteral("ok")).toBool();
        answer.result = message.value(QStringLiteral("result"));
        answer.error = message.value(QStringLiteral("error")).toString();
        if (!idValue.isDouble()) {
            // An answer to no request: the helper refuses the connection.
            if (!answer.ok)
                m_refusal = answer.error;
            continue;
        }
        const qint64 id = idValue.toInteger();
        // The answer to subscribe has no entry in m_pending and nobody waits for it.
        if (id != m_subscribeId)
            settle(id, answer);
    }
}

void HelperTunnelPlugin::settle(qint64 id, std::optional<Answer> answer)
{
    const auto it = m_pending.find(id);
    // Unknown: a request that already timed out.
    if (it == m_pending.end() || it->settled)
        return;
    // State goes in before the signal, since the woken call() reads the answer from the entry; no
    // answer means the connection ended. The cast holds because call() is the one place that fills
    // the notifier.
    it->settled = true;
    it->answer = std::move(answer);
    emit static_cast<detail::AnswerNotifier *>(it->notifier)->settled();
}

void HelperTunnelPlugin::connectionLost()
{
    // Makes the next connection subscribe again.
    m_subscribeId = -1;
    // Every waiting request ends now, with the reason if the helper gave one.
    const QList<qint64> ids = m_pending.keys();
    // Works on a copy of the ids, since call() takes its entry out of m_pending once woken.
    for (const qint64 id : ids)
        settle(id, std::nullopt);
    // A helper that ends takes its tunnel with it.
    const QString last = std::exchange(m_lastStage, QString());
    // The stage was cleared as it was read, so one loss gives one report: connected yields
    // disconnected, while an already disconnected tunnel yields nothing.
    if (last == QLatin1String("connected") || last == QLatin1String("connecting"))
        emit stageEvent(QStringLiteral("disconnected"));
    m_reconnectTimer.start();
}

void HelperTunnelPlugin::tryReconnect()
{
    if (m_socket && m_socket->state() != QLocalSocket::UnconnectedState)
        return;
    // Started without waiting: a success subscribes again and stops the timer.
    QCoro::connect(ensureConnected(), this, [](bool) {});
}

QCoro::Task<std::optional<QString>> HelperTunnelPlugin::request(QString method, QMap<QString, QString> arguments)
{
    QJsonObject object;
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        object.insert(it.key(), it.value());
    const QJsonValue result = co_await call(std::move(method), std::move(object));
    // Any other result type, null included, becomes nothing; failures have already thrown in
    // call().
    if (!result.isString())
        co_return std::nullopt;
    co_return result.toString();
}

QCoro::Task<> HelperTunnelPlugin::firewallSet(QStringList rules, QStringList excludedNetworks)
{
    // Built before the await: GCC 12 cannot keep string literals in a coroutine's temporaries.
    const QString method = QStringLiteral("firewall.set");
    QJsonObject arguments;
    // The rules go as one comma-separated text, empty for an empty set; the exclude key is left
    // out when no network is excluded.
    arguments.insert(QStringLiteral("rules"), rules.join(u','));
    if (!excludedNetworks.isEmpty())
        arguments.insert(QStringLiteral("exclude"), excludedNetworks.join(u','));
    co_await call(method, arguments);
}

QCoro::Task<AdapterTraffic> HelperTunnelPlugin::stats()
{
    const QString method = QStringLiteral("stats");
    const QJsonValue result = co_await call(method, QJsonObject());
    const QStringList parts = result.toString().split(u' ');
    bool receivedOk = false;
    bool sentOk = false;
    AdapterTraffic traffic;
    // The answer is two numbers, received then sent: 1200 340 gives 1200 and 340. With another
    // number of parts both flags stay false and the check below throws.
    if (parts.size() == 2) {
        traffic.received = parts.at(0).toLongLong(&receivedOk);
        traffic.sent = parts.at(1).toLongLong(&sentOk);
    }
    if (!receivedOk || !sentOk)
        fail(QStringLiteral("stats: unexpected answer"));
    co_return traffic;
}

} // namespace talvik

#include "helper_tunnel_plugin.moc"
