// Supervision of a running tunnel: the traffic confirmation after a start,
// the watchdog, the recovery of a dead tunnel with its kill-switch policy, and
// the fail-over to another node of the region.

#include "services/vpn_notifier.h"
#include "app/logging/log_categories.h"

#include "l10n/l10n.h"
#include "platform/adapter_stats.h"
#include "platform/clock.h"
#include "platform/tunnel_plugin.h"
#include "services/security_service.h"
#include "services/vpn_backend.h"

namespace talvik {

namespace {

constexpr int kConfirmationPasses = 30;
constexpr milliseconds kConfirmationPause {500};
constexpr milliseconds kWatchdogPeriod {10'000};
constexpr int kProbeFailuresForRecovery = 2;
constexpr int kFailoverAttempts = 2;
constexpr int kTunnelDownPolls = 10;
constexpr milliseconds kTunnelDownPause {500};

// Passes (counted from 0) that also probe through the tunnel.
bool isProbePass(int pass)
{
    return pass == 8 || pass == 18 || pass == 29;
}

} // namespace

// The confirmation of a tunnel already shown as connected (the user's own
// connection, or one adopted at start). A replacement for a lost tunnel is
// confirmed inside its attempt instead, before it is shown as connected.
QCoro::Task<> VpnNotifier::_confirmTunnel(quint64 generation)
{
    QPointer<VpnNotifier> self(this);
    const bool confirmed = co_await _waitForTunnelTraffic(generation);
    if (!self)
        co_return;
    const bool relevant = isCurrent(generation) && m_state.status() == VpnStatus::Connected;
    if (!relevant || confirmed)
        co_return;
    const QString lastIp = m_state.currentIp();
    // Like a failed attempt: the tunnel goes, a kill switch keeps holding.
    co_await _teardownAfterFailure(generation);
    if (!self || !isCurrent(generation))
        co_return;
    VpnState failed = VpnState().copyWith(
        {.status = VpnStatus::Error, .errorMessage = l10n().vpnErrorNoResponse(), .currentIp = lastIp});
    publish(failed);
    startDetached(_fetchIp());
}

QCoro::Task<bool> VpnNotifier::_waitForTunnelTraffic(quint64 generation)
{
    QPointer<VpnNotifier> self(this);
    // Connecting while a replacement waits to be shown as connected.
    const auto relevant = [&self, this, generation] {
        return self && isCurrent(generation)
            && (m_state.status() == VpnStatus::Connected || m_state.status() == VpnStatus::Connecting);
    };
    for (int pass = 0; pass < kConfirmationPasses; ++pass) {
        if (!relevant())
            co_return true;
        const AdapterTraffic traffic = co_await m_deps.adapterStats.read();
        if (traffic.received > 0)
            co_return true;
        if (!relevant())
            co_return true;
        if (isProbePass(pass)) {
            const bool answered = co_await m_deps.backend.probeThroughTunnel();
            if (answered)
                co_return true;
            if (!relevant())
                co_return true;
        }
        co_await m_deps.clock.sleep(kConfirmationPause);
    }
    co_return false;
}

void VpnNotifier::_startWatchdog(bool resetCounters)
{
    if (m_disposed)
        return;
    if (resetCounters) {
        m_probeFailures = 0;
        m_holdingForRecovery = false;
    }
    m_watchdogTimer = m_deps.clock.createTimer();
    QObject::connect(m_watchdogTimer.get(), &Timer::timeout, this, [this] { startDetached(_healthTick()); });
    m_watchdogTimer->start(kWatchdogPeriod, Timer::Mode::Periodic);
}

void VpnNotifier::_stopWatchdog()
{
    m_watchdogTimer.reset();
    m_probeFailures = 0;
    m_holdingForRecovery = false;
}

QCoro::Task<> VpnNotifier::_healthTick()
{
    QPointer<VpnNotifier> self(this);
    if (m_recovering || m_failoverInProgress)
        co_return;
    if (m_state.status() == VpnStatus::Connected) {
        const quint64 generation = m_attemptGeneration;
        const bool answered = co_await m_deps.backend.probeThroughTunnel();
        if (!self)
            co_return;
        // The probe speaks of the connection it started on; if that has been
        // replaced meanwhile, or a recovery started, its result means nothing.
        if (!isCurrent(generation) || m_state.status() != VpnStatus::Connected || m_recovering
            || m_failoverInProgress)
            co_return;
        if (answered) {
            m_probeFailures = 0;
            co_return;
        }
        if (++m_probeFailures < kProbeFailuresForRecovery)
            co_return;
        m_probeFailures = 0;
        co_await _recoverDeadTunnel();
    } else if (m_state.status() == VpnStatus::Connecting && m_holdingForRecovery) {
        co_await _recoverDeadTunnel();
    }
}

QCoro::Task<> VpnNotifier::_recoverDeadTunnel()
{
    if (m_recovering)
        co_return;
    QPointer<VpnNotifier> self(this);
    m_recovering = true;
    qCWarning(lcVpn, "The tunnel carries no traffic; restoring it");
    const quint64 intent = m_userIntent;
    publish(m_state.copyWith({.status = VpnStatus::Connecting}));
    try {
        const bool restored = co_await _reconnectCurrent();
        if (!self)
            co_return;
        if (intent == m_userIntent) {
            if (restored) {
                m_holdingForRecovery = false;
                m_probeFailures = 0;
            } else {
                co_await _applyRecoveryPolicy(intent);
            }
        }
    } catch (...) {
        if (self)
            m_recovering = false;
        throw;
    }
    if (self)
        m_recovering = false;
}

QCoro::Task<bool> VpnNotifier::_reconnectCurrent()
{
    QPointer<VpnNotifier> self(this);
    try {
        // The tunnel failed its probes and carries nothing. Left up, it would
        // route this reconnection's own backend requests into the dead node,
        // where they time out and end with that node's cached credentials. So
        // it is stopped first; the firewall rules stay, and a kill switch
        // keeps holding.
        co_await _teardownForSwitch();
        if (!self)
            co_return false;
        if (m_state.region()) {
            const Region region = *m_state.region();
            const AttemptOutcome outcome = co_await _connectRegionInternal(region, {}, true, true);
            co_return self &&outcome == AttemptOutcome::Connected &&m_state.status() == VpnStatus::Connected;
        }
        if (m_state.server()) {
            // Not through connect(): that is the user's request and would
            // count as the user taking over from this recovery.
            Target target;
            target.server = *m_state.server();
            const AttemptOutcome outcome = co_await runAttempt(target, {}, false, true);
            co_return self &&outcome == AttemptOutcome::Connected &&m_state.status() == VpnStatus::Connected;
        }
    } catch (const std::exception &) {
    }
    co_return false;
}

QCoro::Task<> VpnNotifier::_applyRecoveryPolicy(quint64 intent)
{
    QPointer<VpnNotifier> self(this);
    const bool killSwitch = co_await m_deps.security.killSwitchHolds();
    if (!self || intent != m_userIntent)
        co_return;
    if (killSwitch) {
        // Keep the rules closed and retry on every watchdog tick.
        m_holdingForRecovery = true;
        if (!m_watchdogTimer)
            _startWatchdog(false);
        publish(m_state.copyWith({.status = VpnStatus::Connecting}));
        co_return;
    }
    m_holdingForRecovery = false;
    const QString lastIp = m_state.currentIp();
    co_await _teardownAfterFailure(m_attemptGeneration);
    if (!self || intent != m_userIntent)
        co_return;
    _stopTimer();
    VpnState lost = VpnState().copyWith({.status = VpnStatus::Disconnected,
                                         .errorMessage = l10n().vpnErrorConnectionLost(),
                                         .currentIp = lastIp});
    publish(lost);
    startDetached(_fetchIp());
}

QCoro::Task<> VpnNotifier::_attemptFailover()
{
    if (!m_state.region())
        co_return;
    QPointer<VpnNotifier> self(this);
    const Region region = *m_state.region();
    qCWarning(lcVpn, "Node %s lost; failing over within region %s", qPrintable(m_state.currentNodeId()),
              qPrintable(region.slug()));
    const quint64 intent = m_userIntent;
    m_failoverInProgress = true;
    // Insertion-ordered; the last entry is what the backend is told to avoid.
    QStringList exclude {m_state.currentNodeId()};
    for (int attempt = 0; attempt < kFailoverAttempts; ++attempt) {
        const AttemptOutcome outcome = co_await _connectRegionInternal(region, exclude, true, true);
        if (!self)
            co_return;
        if (intent != m_userIntent || outcome == AttemptOutcome::Superseded) {
            // The user connected elsewhere or disconnected: nothing left to do.
            m_failoverInProgress = false;
            co_return;
        }
        if (m_state.status() == VpnStatus::Connected) {
            m_failoverInProgress = false;
            co_return;
        }
        const QString nodeId = m_state.currentNodeId();
        if (!nodeId.isEmpty() && !exclude.contains(nodeId))
            exclude.append(nodeId);
    }
    try {
        co_await _applyRecoveryPolicy(intent);
    } catch (...) {
        if (self)
            m_failoverInProgress = false;
        throw;
    }
    if (self)
        m_failoverInProgress = false;
}

QCoro::Task<> VpnNotifier::_waitTunnelDown(std::optional<quint64> generation)
{
    QPointer<VpnNotifier> self(this);
    const QString stage = QStringLiteral("stage");
    for (int poll = 0; poll < kTunnelDownPolls; ++poll) {
        std::optional<QString> answer;
        try {
            answer = co_await m_deps.tunnel.request(stage, {});
        } catch (const std::exception &) {
            co_return;
        }
        if (!self || stageFromAnswer(answer) != TunnelStage::Connected)
            co_return;
        // A newer attempt's tunnel is up on purpose; stop waiting for it to go.
        if (generation && !isCurrent(*generation))
            co_return;
        co_await m_deps.clock.sleep(kTunnelDownPause);
        if (!self)
            co_return;
    }
}

} // namespace talvik
