#include "services/tcp_ping.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <memory>

namespace talvik {

namespace {

// One connection attempt that ends exactly once: connected, failed, or out
// of time. It owns its socket and timer, so dropping it aborts the attempt.
class TcpConnectAttempt : public QObject {
    Q_OBJECT
public:
    TcpConnectAttempt(Clock &clock, const QString &host, quint16 port)
        : m_timer(clock.createTimer())
    {
        connect(&m_socket, &QTcpSocket::connected, this, [this] { finish(true); });
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(false); });
        connect(m_timer.get(), &Timer::timeout, this, [this] { finish(false); });
        m_stopwatch.start();
        m_timer->start(tcpPingTimeout, Timer::Mode::SingleShot);
        m_socket.connectToHost(host, port);
    }

    bool isDone() const { return m_result.has_value(); }
    // Whole milliseconds from the start to the connection, or nothing.
    std::optional<int> latency() const { return m_result.value_or(std::nullopt); }

signals:
    void done();

private:
    void finish(bool connected)
    {
        if (m_result)
            return;
        m_result = connected ? std::optional<int>(int(m_stopwatch.elapsed())) : std::nullopt;
        m_timer->stop();
        m_socket.abort();
        emit done();
    }

    QElapsedTimer m_stopwatch;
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
