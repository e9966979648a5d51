/*
 * Measures the latency to one server while connected and turns it into a verdict, a text and a bar
 * fill. The input setters store a new value, emit inputsChanged, which is passed on as changed,
 * and call kick() to restart the probes where the server id or the connection changed. Results do
 * not go straight back into the model: a finished probe writes to the shared latency table, whose
 * change signal has verdict(), text() and fill() read again. Under QML nothing is measured before
 * componentComplete().
 */
#include "ui/main/dashboard/connection_quality.h"

#include "app/main_view/main_view_state.h"
#include "l10n/l10n.h"
#include "services/tcp_ping.h"
#include "ui/state/qml_services.h"

namespace talvik {

QualityVerdict qualityVerdict(bool connected, std::optional<int> latency)
{
    if (!connected)
        return QualityVerdict::NoConnection;
    if (!latency)
        return QualityVerdict::Measuring;
    // The limits are exclusive: 59 ms is Excellent, 60 and 119 are Good, 120 is Weak.
    if (*latency < 60)
        return QualityVerdict::Excellent;
    if (*latency < 120)
        return QualityVerdict::Good;
    return QualityVerdict::Weak;
}

QString qualityText(QualityVerdict verdict, std::optional<int> latency)
{
    const AppLocalizations &texts = l10n();
    // The 0 is a filler for the texts that get no number; a verdict that qualityVerdict() bases on
    // a latency comes with one.
    const int ms = latency.value_or(0);
    switch (verdict) {
    case QualityVerdict::NoConnection:
        return texts.text("quality_no_connection");
    case QualityVerdict::Measuring:
        return texts.text("quality_measuring");
    case QualityVerdict::Excellent:
        return texts.text("quality_excellent").arg(ms);
    case QualityVerdict::Good:
        return texts.text("quality_good").arg(ms);
    case QualityVerdict::Weak:
        return texts.text("quality_weak").arg(ms);
    }
    return {};
}

double qualityFill(QualityVerdict verdict)
{
    switch (verdict) {
    case QualityVerdict::Excellent:
        return 1.0;
    case QualityVerdict::Good:
        return 0.66;
    case QualityVerdict::Weak:
        return 0.33;
    case QualityVerdict::NoConnection:
    case QualityVerdict::Measuring:
        break;
    }
    return 0.0;
}

namespace {

const QmlServices &uiServices()
{
    const QmlServices &services = qmlServices();
    if (!services.clock || !services.mainView)
        qFatal("The quality indicator needs the user interface's clock and shared values, "
               "which were not provided");
    return services;
}

// The TCP probe, or the fixed latencies the user interface was given
// instead (the screenshot tool's).
ConnectionQualityModel::Probe uiProbe()
{
    const QmlServices &services = uiServices();
    if (services.latencyProbe)
        return services.latencyProbe;
    // The returned function keeps the bare pointer, so the clock must outlive every measurement
    // started with it, even one that outlasts the model.
    Clock *clock = services.clock;
    return [clock](QString endpoint) { return tcpPing(std::move(endpoint), *clock); };
}

} // namespace

// The delegated constructor leaves m_complete true; the body clears it before QML can call a
// setter, so none of them starts a probe early.
ConnectionQualityModel::ConnectionQualityModel(QObject *parent)
    : ConnectionQualityModel(*uiServices().clock, uiServices().mainView->serverPingsProvider(),
                             uiProbe(), parent)
{
    // QML sets the inputs one by one after construction; componentComplete
    // starts measuring with all of them.
    m_complete = false;
}

ConnectionQualityModel::ConnectionQualityModel(Clock &clock, LatencyTableHolder &serverPings, Probe probe,
                                               QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_serverPings(&serverPings)
    , m_probe(std::move(probe))
    , m_timer(clock.createTimer())
    , m_complete(true)
{
    connect(m_timer.get(), &Timer::timeout, this, &ConnectionQualityModel::startProbe);
    connect(&serverPings, &LatencyTableHolder::changed, this, &ConnectionQualityModel::changed);
    connect(this, &ConnectionQualityModel::inputsChanged, this, &ConnectionQualityModel::changed);
}

// The timer goes with the indicator; a measurement still running finds its
// guard empty and writes nothing.
ConnectionQualityModel::~ConnectionQualityModel() = default;

void ConnectionQualityModel::componentComplete()
{
    m_complete = true;
    kick();
}

void ConnectionQualityModel::setServer(const Server &server)
{
    setServerIdAndEndpoint(server.id(), server.endpointOrEmpty());
}

QVariantMap ConnectionQualityModel::serverMap(const Server &server)
{
    return {{QStringLiteral("id"), server.id()}, {QStringLiteral("endpoint"), server.endpointOrEmpty()}};
}

QVariantMap ConnectionQualityModel::serverMap() const
{
    return {{QStringLiteral("id"), m_serverId}, {QStringLiteral("endpoint"), m_endpoint}};
}

// A key missing from the map reads as an empty string, so a map without an id replaces the current
// server.
void ConnectionQualityModel::setServerMap(const QVariantMap &server)
{
    setServerIdAndEndpoint(server.value(QStringLiteral("id")).toString(),
                           server.value(QStringLiteral("endpoint")).toString());
}

void ConnectionQualityModel::setServerIdAndEndpoint(const QString &id, const QString &endpoint)
{
    const bool otherServer = id != m_serverId;
    if (!otherServer && endpoint == m_endpoint)
        return;
    // Both fields are set before the signal, so a listener never sees the new id with the old
    // endpoint.
    m_serverId = id;
    m_endpoint = endpoint;
    emit inputsChanged();
    if (otherServer)
        kick();
}

void ConnectionQualityModel::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    m_connected = connected;
    emit inputsChanged();
    kick();
}

void ConnectionQualityModel::setInitialLatency(std::optional<int> latency)
{
    if (latency == m_initialLatency)
        return;
    m_initialLatency = latency;
    // Only the display depends on this value, so the running measurements are left alone.
    emit inputsChanged();
}

QVariant ConnectionQualityModel::initialLatencyVariant() const
{
    return m_initialLatency ? QVariant(*m_initialLatency) : QVariant();
}

void ConnectionQualityModel::setInitialLatencyVariant(const QVariant &latency)
{
    bool isNumber = false;
    const int ms = latency.toInt(&isNumber);
    // toInt() gives 0 on failure, which would read as an Excellent 0 ms; undefined or non-numeric
    // input therefore clears the latency.
    setInitialLatency(latency.isValid() && isNumber ? std::optional<int>(ms) : std::nullopt);
}

std::optional<int> ConnectionQualityModel::shownLatency() const
{
    // When the lookup comes up empty or the table is gone, the initial latency takes over; with
    // neither, a connected model reports Measuring.
    const std::optional<int> measured
        = m_serverPings ? latencyOf(m_serverPings->table(), m_serverId) : std::nullopt;
    return measured ? measured : m_initialLatency;
}

QualityVerdict ConnectionQualityModel::verdict() const
{
    return qualityVerdict(m_connected, shownLatency());
}

QString ConnectionQualityModel::text() const
{
    return qualityText(verdict(), shownLatency());
}

double ConnectionQualityModel::fill() const
{
    return qualityFill(verdict());
}

void ConnectionQualityModel::kick()
{
    if (!m_complete)
        return;
    // Stopping first serves both cases: a disconnected model ends its cycle here, and a connected
    // one gets a full interval after the immediate probe. A probe already under way is not
    // cancelled.
    m_timer->stop();
    if (!m_connected)
        return;
    startProbe();
    m_timer->start(kProbeInterval, Timer::Mode::Periodic);
}

// The timer does not wait for a running measurement: two may overlap, and
// each writes its own result when it ends.
void ConnectionQualityModel::startProbe()
{
    // The current id and endpoint are copied into the coroutine, so after a switch from server A
    // to B a late result for A is still stored under A.
    QCoro::connect(probe(this, m_probe, m_serverId, m_endpoint), this, [] {});
}

// A server without an endpoint is never measured; its entry is written as
// failed.
QCoro::Task<> ConnectionQualityModel::probe(QPointer<ConnectionQualityModel> self, Probe measure,
                                            QString serverId, QString endpoint)
{
    std::optional<int> latency;
    if (!endpoint.isEmpty())
        latency = co_await measure(endpoint);
    // The table can go away during the wait as well as the model, so both are checked before the
    // write.
    if (!self || !self->m_serverPings)
        co_return;
    self->m_serverPings->set(serverId, latency);
}

} // namespace talvik
