#include "services/tcp_ping.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHostInfo>
#include <QTcpSocket>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace talvik {

namespace {

// Name lookups of the probes. A pass starts every probe at once, and Qt's own
// lookups run at most 20 at a time, which would make a pass over many
// regions take several times its slowest lookup; these threads are many and
// go away soon after a pass.
QThreadPool &lookupThreads()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(256);
        threads->setExpiryTimeout(2000);
        return threads;
    }();
    return *pool;
}

// One connection attempt that ends exactly once: connected, failed, or out
// of time. It owns its socket and timer, so dropping it aborts the attempt (a
// lookup still running then ends unheard).
class TcpConnectAttempt : public QObject {
    Q_OBJECT
public:
    TcpConnectAttempt(Clock &clock, const QString &host, quint16 port)
        : m_port(port)
        , m_timer(clock.createTimer())
    {
        connect(&m_socket, &QTcpSocket::connected, this, [this] { finish(true); });
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(false); });
        connect(m_timer.get(), &Timer::timeout, this, [this] { finish(false); });
        m_stopwatch.start();
        m_timer->start(tcpPingTimeout, Timer::Mode::SingleShot);
        const QHostAddress address(host);
        if (!address.isNull()) {
            m_socket.connectToHost(address, port);
            return;
        }
        connect(&m_lookup, &QFutureWatcher<QHostInfo>::finished, this, [this] { connectToFirstAddress(); });
        m_lookup.setFuture(QtConcurrent::run(&lookupThreads(), [host] { return QHostInfo::fromName(host); }));
    }

    bool isDone() const { return m_result.has_value(); }
    // Whole milliseconds from the start to the connection, or nothing.
    std::optional<int> latency() const { return m_result.value_or(std::nullopt); }

signals:
    void done();

private:
    void connectToFirstAddress()
    {
        const QList<QHostAddress> addresses = m_lookup.result().addresses();
        if (addresses.isEmpty())
            finish(false);
        else
            m_socket.connectToHost(addresses.first(), m_port);
    }

    void finish(bool connected)
    {
        if (m_result)
            return;
        m_result = connected ? std::optional<int>(int(m_stopwatch.elapsed())) : std::nullopt;
        m_timer->stop();
        m_socket.abort();
        emit done();
    }

    quint16 m_port;
    QElapsedTimer m_stopwatch;
    QFutureWatcher<QHostInfo> m_lookup;
    QTcpSocket m_socket;
    std::unique_ptr<Timer> m_timer;
    std::optional<std::optional<int>> m_result;
};

} // namespace

QCoro::Task<std::optional<int>> tcpPing(QString hostAndPort, Clock &clock, quint16 port)
{
    const QString host = hostAndPort.section(QLatin1Char(':'), 0, 0);
    if (host.isEmpty())
        co_return std::nullopt;
    auto attempt = std::make_unique<TcpConnectAttempt>(clock, host, port);
    if (!attempt->isDone())
        co_await qCoro(attempt.get(), &TcpConnectAttempt::done);
    co_return attempt->latency();
}

} // namespace talvik

#include "tcp_ping.moc"
