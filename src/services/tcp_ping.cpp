#include "services/tcp_ping.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace talvik {

namespace {

// The threads the probes run on. A pass starts every probe at once, so there
// are many of them (they go away soon after a pass); each probe times itself
// on its own thread, so a busy user interface thread never adds to a latency.
QThreadPool *g_probeThreads = nullptr;

// Lets the measurements still running end (each within its 3 seconds)
// before the application's objects are torn down under them.
void waitForProbeThreads()
{
    if (g_probeThreads)
        g_probeThreads->waitForDone();
}

QThreadPool &probeThreads()
{
    if (!g_probeThreads) {
        g_probeThreads = new QThreadPool;
        g_probeThreads->setMaxThreadCount(256);
        g_probeThreads->setExpiryTimeout(2000);
        qAddPostRoutine(waitForProbeThreads);
    }
    return *g_probeThreads;
}

// Resolves the host when it is a name, connects, and gives the time both
// took, or nothing. Blocking: runs on a probe thread.
std::optional<int> measureConnect(const QString &host, quint16 port)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    QHostAddress address(host);
    if (address.isNull()) {
        const QList<QHostAddress> addresses = QHostInfo::fromName(host).addresses();
        if (addresses.isEmpty())
            return std::nullopt;
        address = addresses.first();
    }
    const qint64 left = tcpPingTimeout.count() - stopwatch.elapsed();
    if (left <= 0)
        return std::nullopt;
    QTcpSocket socket;
    socket.connectToHost(address, port);
    if (!socket.waitForConnected(int(left)))
        return std::nullopt;
    const int elapsed = int(stopwatch.elapsed());
    socket.abort();
    return elapsed;
}

// One probe as the caller sees it: it ends exactly once, with the probe
// thread's measurement or with the time-out of the caller's clock, whichever
// comes first. A measurement still running after the time-out ends unheard.
class ProbeAttempt : public QObject {
    Q_OBJECT
public:
    ProbeAttempt(Clock &clock, const QString &host, quint16 port)
        : m_timer(clock.createTimer())
    {
        connect(m_timer.get(), &Timer::timeout, this, [this] { finish(std::nullopt); });
        connect(&m_measurement, &QFutureWatcher<std::optional<int>>::finished, this,
                [this] { finish(m_measurement.result()); });
        m_timer->start(tcpPingTimeout, Timer::Mode::SingleShot);
        m_measurement.setFuture(
            QtConcurrent::run(&probeThreads(), [host, port] { return measureConnect(host, port); }));
    }

    bool isDone() const { return m_result.has_value(); }
    std::optional<int> latency() const { return m_result.value_or(std::nullopt); }

signals:
    void done();

private:
    void finish(std::optional<int> latency)
    {
        if (m_result)
            return;
        m_result = latency;
        m_timer->stop();
        emit done();
    }

    QFutureWatcher<std::optional<int>> m_measurement;
    std::unique_ptr<Timer> m_timer;
    std::optional<std::optional<int>> m_result;
};

} // namespace

QCoro::Task<std::optional<int>> tcpPing(QString hostAndPort, Clock &clock, quint16 port)
{
    const QString host = hostAndPort.section(QLatin1Char(':'), 0, 0);
    if (host.isEmpty())
        co_return std::nullopt;
    auto attempt = std::make_unique<ProbeAttempt>(clock, host, port);
    if (!attempt->isDone())
        co_await qCoro(attempt.get(), &ProbeAttempt::done);
    co_return attempt->latency();
}

} // namespace talvik

#include "tcp_ping.moc"
