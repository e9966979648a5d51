// The tunnel controller: construction, start-up, stage events, disposal.
// Connecting is in vpn_connect.cpp, supervision in vpn_supervision.cpp, the
// session counters, disconnect and resume in vpn_session.cpp.

#include "services/vpn_notifier.h"
#include "app/logging/log_categories.h"

#include "l10n/l10n.h"
#include "platform/clock.h"
#include "platform/tunnel_plugin.h"
#include "services/security_service.h"

#include <QDebug>

namespace talvik {

namespace {

// Runs a task to its end and drops its failure: for work started without
// waiting, which has nobody to report to.
QCoro::Task<> swallowFailure(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (...) {
    }
}

} // namespace

VpnNotifier::VpnNotifier(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(dependencies)
{
    startDetached(_init());
}

VpnNotifier::~VpnNotifier()
{
    dispose();
}

void VpnNotifier::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_sessionTimer.reset();
    m_watchdogTimer.reset();
    QObject::disconnect(m_stageSubscription);
    // Raising the generation makes every operation still in flight end
    // without acting when it resumes.
    ++m_attemptGeneration;
    ++m_userIntent;
    ++m_sessionEpoch;
}

void VpnNotifier::publish(VpnState next)
{
    if (m_disposed)
        return;
    const VpnState previous = m_state;
    m_state = std::move(next);
    if (previous.status() != m_state.status()) {
        // Ids only: region slug and node id say where, nothing says who.
        qCInfo(lcVpn, "Status %s -> %s (region %s, server %s, node %s)%s%s",
               qPrintable(vpnStatusName(previous.status())), qPrintable(vpnStatusName(m_state.status())),
               qPrintable(m_state.region() ? m_state.region()->slug() : QStringLiteral("-")),
               qPrintable(m_state.server() ? m_state.server()->id() : QStringLiteral("-")),
               qPrintable(m_state.currentNodeId().isEmpty() ? QStringLiteral("-") : m_state.currentNodeId()),
               m_state.errorMessage() ? ": " : "", qPrintable(m_state.errorMessage().value_or(QString())));
    }
    emit stateChanged(previous, m_state);
}

void VpnNotifier::startDetached(QCoro::Task<> task)
{
    QCoro::connect(swallowFailure(std::move(task)), this, [] {});
}

QCoro::Task<> VpnNotifier::_init()
{
    QPointer<VpnNotifier> self(this);
    try {
        co_await _syncWithExistingTunnel();
    } catch (const TunnelPluginUnavailable &) {
        // Nothing can be connected or protected without the plug-in: one
        // line says how to start it, in the language the user reads.
        qWarning().noquote() << l10n().helperNotRunning();
    } catch (const std::exception &) {
        // A tunnel that cannot be asked about is not adopted.
    }
    if (!self || m_disposed)
        co_return;
    m_stageSubscription
        = QObject::connect(&m_deps.tunnel, &TunnelPlugin::stageEvent, this, &VpnNotifier::onStageEvent);
    emit readyToConnect();
    if (!self)
        co_return;
    if (m_deps.lookUpAddressAtStart)
        co_await _fetchIp();
    if (self)
        markInitialized();
}

void VpnNotifier::markInitialized()
{
    // Start-up is done once a tunnel left running was adopted (the stage
    // subscription follows adoption) and the first address lookup answered;
    // the later lookups of a connected tunnel need not hold anyone up.
    if (m_initialized || !m_stageSubscription)
        return;
    m_initialized = true;
    emit initialized();
}

void VpnNotifier::onStageEvent(const QString &code)
{
    // Our own stops make the plug-in report the tunnel down; that is no loss.
    if (m_disposed || m_suppressStageEvents > 0)
        return;
    qCInfo(lcVpn, "Tunnel stage %s", qPrintable(code));
    const TunnelStage stage = stageFromEvent(code);
    const VpnStatus status = m_state.status();
    if (stage == TunnelStage::Disconnected || stage == TunnelStage::NoConnection) {
        if (status != VpnStatus::Connected && status != VpnStatus::Connecting)
            return;
        if (status == VpnStatus::Connected && m_state.region() && !m_state.currentNodeId().isEmpty()
            && !m_failoverInProgress) {
            startDetached(_attemptFailover());
            return;
        }
        _stopTimer();
        publish(m_state.copyWith({.status = VpnStatus::Disconnected,
                                  .connectedDuration = std::chrono::seconds(0),
                                  .bytesIn = 0,
                                  .bytesOut = 0}));
        return;
    }
    // After the user's own disconnect a tunnel coming up by itself is not
    // shown as connected: that would contradict the user's last request. A
    // recovery or fail-over shows its tunnel as connected itself, once
    // traffic passes; the plug-in's word that it is up does not suffice.
    if (stage == TunnelStage::Connected && status != VpnStatus::Connected && !m_userDisconnected
        && !m_recovering && !m_failoverInProgress) {
        publish(m_state.copyWith({.status = VpnStatus::Connected}));
        _startTimer();
    }
}

QCoro::Task<> VpnNotifier::_applyRules(QStringList excludedNetworks)
{
    QPointer<VpnNotifier> self(this);
    ++m_rulesApplications;
    co_await m_deps.security.applyOnConnect(excludedNetworks);
    if (self)
        m_excludedNetworks = excludedNetworks;
}

QCoro::Task<> VpnNotifier::reapplySecurity()
{
    if (m_state.status() != VpnStatus::Connected)
        co_return;
    QPointer<VpnNotifier> self(this);
    const quint64 generation = m_attemptGeneration;
    try {
        co_await _applyRules(m_excludedNetworks);
        co_return;
    } catch (const FirewallError &error) {
        qCWarning(lcFirewall, "The firewall rules could not be put in force: %s", error.what());
    }
    // A protection the user just turned on that is not in force must not
    // be shown as on.
    if (self && isCurrent(generation))
        co_await _endUnprotected(generation);
}

QCoro::Task<> VpnNotifier::_endUnprotected(quint64 generation)
{
    QPointer<VpnNotifier> self(this);
    const QString lastIp = m_state.currentIp();
    co_await _teardownAfterFailure(generation);
    if (!self || !isCurrent(generation))
        co_return;
    publish(VpnState().copyWith(
        {.status = VpnStatus::Error, .errorMessage = l10n().vpnErrorFirewall(), .currentIp = lastIp}));
}

} // namespace talvik
