// The controller's life around a connection: the session timer with the
// adapter counters, the public-IP lookup, disconnect, the silent shutdown,
// the adoption of a running tunnel at start and the delayed auto-connect.

#include "services/vpn_notifier.h"
#include "app/logging/log_categories.h"

#include "models/record_lookup.h"
#include "models/wg_credentials.h"
#include "platform/adapter_stats.h"
#include "platform/clock.h"
#include "platform/secure_store.h"
#include "platform/tunnel_plugin.h"
#include "services/auth_service.h"
#include "services/security_service.h"
#include "services/split_tunneling.h"
#include "services/vpn_backend.h"
#include "services/vpn_settings.h"

#include <array>

namespace talvik {

namespace {

constexpr milliseconds kSessionTick {1000};
// The waits before the public-IP lookups, each counted from the end of the
// lookup before.
constexpr std::array<milliseconds, 4> kIpLookupDelays {milliseconds(0), milliseconds(1500),
                                                       milliseconds(3000), milliseconds(5000)};

} // namespace

void VpnNotifier::_startTimer()
{
    if (m_disposed)
        return;
    m_sessionSeconds = 0;
    ++m_sessionEpoch;
    m_sessionTimer = m_deps.clock.createTimer();
    QObject::connect(m_sessionTimer.get(), &Timer::timeout, this, [this] { startDetached(sessionTick()); });
    m_sessionTimer->start(kSessionTick, Timer::Mode::Periodic);
    _startWatchdog(true);
}

void VpnNotifier::_stopTimer()
{
    m_sessionTimer.reset();
    m_sessionSeconds = 0;
    // Reads still in flight belong to the stopped timer and must not publish.
    ++m_sessionEpoch;
    _stopWatchdog();
}

QCoro::Task<> VpnNotifier::sessionTick()
{
    QPointer<VpnNotifier> self(this);
    const quint64 epoch = m_sessionEpoch;
    const quint64 sequence = ++m_tickSequence;
    ++m_sessionSeconds;
    const AdapterTraffic traffic = co_await m_deps.adapterStats.read();
    if (!self || m_disposed || epoch != m_sessionEpoch || sequence < m_lastPublishedTick)
        co_return;
    m_lastPublishedTick = sequence;
    publish(m_state.copyWith({.connectedDuration = std::chrono::seconds(m_sessionSeconds),
                              .bytesIn = traffic.received,
                              .bytesOut = traffic.sent}));
}

QCoro::Task<> VpnNotifier::_fetchIp()
{
    QPointer<VpnNotifier> self(this);
    // A lookup started for one connection says nothing about a newer one.
    const quint64 generation = m_attemptGeneration;
    QString lastPublished;
    for (const milliseconds delay : kIpLookupDelays) {
        if (delay.count() > 0) {
            co_await m_deps.clock.sleep(delay);
            if (!self || !isCurrent(generation))
                co_return;
        }
        const QString ip = co_await m_deps.backend.getCurrentIp();
        if (!self || !isCurrent(generation))
            co_return;
        if (!ip.isEmpty() && ip != lastPublished) {
            // The address alone changes: a message the state carries (a
            // failed confirmation, a lost connection) stays on screen.
            publish(m_state.copyWith({.errorMessage = m_state.errorMessage(), .currentIp = ip}));
            lastPublished = ip;
        }
        markInitialized();
        if (m_state.status() != VpnStatus::Connected)
            co_return;
    }
}

QCoro::Task<> VpnNotifier::stopTunnelQuietly()
{
    const QString stop = QStringLiteral("stop");
    try {
        co_await m_deps.tunnel.request(stop, {});
    } catch (const std::exception &) {
    }
}

QCoro::Task<> VpnNotifier::disconnect()
{
    QPointer<VpnNotifier> self(this);
    // The user's last word: every attempt, confirmation, recovery or
    // fail-over still running ends without acting.
    ++m_userIntent;
    const quint64 generation = ++m_attemptGeneration;
    const quint64 rulesApplications = m_rulesApplications;
    m_userDisconnected = true;
    ++m_suppressStageEvents;
    _stopTimer();
    publish(VpnState());
    co_await stopTunnelQuietly();
    if (!self)
        co_return;
    try {
        co_await _waitTunnelDown(generation);
        if (!self)
            co_return;
        // The rules are the disconnected connection's until a newer attempt
        // asks for its own; the remembered target belongs to any connection
        // asked for after this disconnect.
        if (!m_disposed && m_rulesApplications == rulesApplications) {
            co_await m_deps.security.removeAll();
            if (!self)
                co_return;
        }
        if (isCurrent(generation)) {
            const QString serverKey = QString(kLastServerIdKey);
            co_await m_deps.secureStore.remove(serverKey);
            if (!self)
                co_return;
        }
        if (isCurrent(generation)) {
            const QString regionKey = QString(kLastRegionSlugKey);
            co_await m_deps.secureStore.remove(regionKey);
            if (!self)
                co_return;
        }
    } catch (...) {
        if (self)
            --m_suppressStageEvents;
        throw;
    }
    --m_suppressStageEvents;
    if (isCurrent(generation))
        startDetached(_fetchIp());
}

QCoro::Task<> VpnNotifier::shutdownTunnel()
{
    QPointer<VpnNotifier> self(this);
    ++m_suppressStageEvents;
    _stopTimer();
    co_await stopTunnelQuietly();
    if (!self)
        co_return;
    try {
        co_await _waitTunnelDown();
        if (!self)
            co_return;
        co_await m_deps.security.removeAll();
        if (!self)
            co_return;
    } catch (...) {
        if (self)
            --m_suppressStageEvents;
        throw;
    }
    --m_suppressStageEvents;
}

QCoro::Task<std::optional<QString>> VpnNotifier::readKey(QString key)
{
    try {
        const std::optional<QString> value = co_await m_deps.secureStore.read(key);
        co_return value;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<> VpnNotifier::_syncWithExistingTunnel()
{
    QPointer<VpnNotifier> self(this);
    const QString initialize = QStringLiteral("initialize");
    const QMap<QString, QString> initializeArgs {
        {QStringLiteral("localizedDescription"), QStringLiteral("Talvik0")},
        {QStringLiteral("win32ServiceName"), QStringLiteral("Talvik0")}};
    co_await m_deps.tunnel.request(initialize, initializeArgs);
    if (!self)
        co_return;
    const QString stageMethod = QStringLiteral("stage");
    const std::optional<QString> answer = co_await m_deps.tunnel.request(stageMethod, {});
    if (!self)
        co_return;
    if (stageFromAnswer(answer) != TunnelStage::Connected) {
        // No tunnel runs: rules a crashed run left behind go, so the computer
        // has its network back even if the user never connects.
        try {
            co_await m_deps.security.removeAll();
        } catch (const FirewallError &error) {
            qCWarning(lcFirewall, "Earlier firewall rules could not be removed: %s", error.what());
        }
        co_return;
    }
    // Something the user asked for meanwhile wins over the adoption.
    const quint64 intent = m_userIntent;

    std::optional<Server> server;
    std::optional<Region> region;
    const QString regionKey = QString(kLastRegionSlugKey);
    const std::optional<QString> slug = co_await readKey(regionKey);
    if (!self)
        co_return;
    std::optional<QString> serverId;
    if (slug && !slug->isEmpty()) {
        try {
            const QList<Region> regions = co_await m_deps.backend.getRegions();
            region = findRecord(regions, &Region::slug, *slug);
        } catch (const std::exception &) {
        }
    } else {
        const QString serverKey = QString(kLastServerIdKey);
        serverId = co_await readKey(serverKey);
        if (!self)
            co_return;
        if (serverId && !serverId->isEmpty()) {
            try {
                const QList<Server> servers = co_await m_deps.backend.getServers();
                server = findRecord(servers, &Server::id, *serverId);
            } catch (const std::exception &) {
            }
        }
    }
    if (!self)
        co_return;
    std::optional<WgCredentials> cached;
    if (slug && !slug->isEmpty())
        cached = co_await _cachedCredentialsOfAdopted(TargetKind::Region, *slug);
    else if (serverId && !serverId->isEmpty())
        cached = co_await _cachedCredentialsOfAdopted(TargetKind::Server, *serverId);
    if (!self || intent != m_userIntent)
        co_return;

    // The tunnel outlived the process that protected it: its rules are put
    // in force before it is shown as connected.
    const quint64 generation = ++m_attemptGeneration;
    // Settings that cannot be read let no excluded network out: the kill
    // switch then blocks more, never less.
    QStringList excluded;
    try {
        const VpnSettings settings = co_await m_deps.settings.read();
        excluded = excludedNetworks(settings.splitMode(), settings.splitSubnets());
    } catch (const std::exception &) {
    }
    if (!self || !isCurrent(generation))
        co_return;
    bool protectedByRules = true;
    try {
        co_await _applyRules(excluded);
    } catch (const FirewallError &error) {
        qCWarning(lcFirewall, "The adopted tunnel's firewall rules could not be put in force: %s", error.what());
        protectedByRules = false;
    }
    if (!self || !isCurrent(generation))
        co_return;
    if (!protectedByRules) {
        co_await _endUnprotected(generation);
        co_return;
    }

    VpnState::Patch adopted;
    adopted.status = VpnStatus::Connected;
    adopted.server = server;
    adopted.region = region;
    if (cached) {
        adopted.currentNodeId = cached->nodeId();
        adopted.currentNodeName = cached->nodeName();
    }
    publish(m_state.copyWith(adopted));
    _startTimer();
    startDetached(_confirmTunnel(generation));
}

QCoro::Task<std::optional<WgCredentials>> VpnNotifier::_cachedCredentialsOfAdopted(TargetKind kind,
                                                                                   QString idOrSlug)
{
    // The entry written when this device last connected to the remembered
    // target holds the node the backend gave it, the one still running.
    QPointer<VpnNotifier> self(this);
    std::optional<QString> deviceId;
    try {
        deviceId = co_await m_deps.auth.deviceId();
    } catch (const std::exception &) {
    }
    if (!self || !deviceId || deviceId->isEmpty())
        co_return std::nullopt;
    const std::optional<WgCredentials> cached
        = co_await _readCachedCreds(cachedCredentialsKey(kind, idOrSlug, *deviceId));
    co_return cached;
}

QCoro::Task<> VpnNotifier::autoConnectLastServer()
{
    QPointer<VpnNotifier> self(this);
    if (m_state.status() == VpnStatus::Connected || m_state.status() == VpnStatus::Connecting)
        co_return;
    const QString regionKey = QString(kLastRegionSlugKey);
    const std::optional<QString> slug = co_await readKey(regionKey);
    if (!self)
        co_return;
    if (slug && !slug->isEmpty()) {
        QList<Region> regions;
        try {
            regions = co_await _regionsWithFallback();
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
        if (!regions.isEmpty()) {
            const Region *pick = nullptr;
            for (const Region &region : std::as_const(regions)) {
                if (region.slug() == *slug && region.isAvailable()) {
                    pick = &region;
                    break;
                }
            }
            for (const Region &region : std::as_const(regions)) {
                if (pick)
                    break;
                if (region.isAvailable())
                    pick = &region;
            }
            const Region chosen = pick ? *pick : regions.first();
            co_await connectRegion(chosen);
            co_return;
        }
    }
    try {
        const QString serverKey = QString(kLastServerIdKey);
        const std::optional<QString> id = co_await readKey(serverKey);
        if (!self || !id || id->isEmpty())
            co_return;
        const QList<Server> servers = co_await _serversWithFallback();
        if (!self || servers.isEmpty())
            co_return;
        const Server chosen = findRecord(servers, &Server::id, *id).value_or(servers.first());
        co_await connect(chosen);
    } catch (const std::exception &) {
    }
}

QCoro::Task<> disconnectIgnoringCleanupFailure(QPointer<VpnNotifier> vpn)
{
    if (!vpn)
        co_return;
    try {
        co_await vpn->disconnect();
    } catch (const std::exception &) {
        // Reported nowhere: see the declaration.
    }
}

} // namespace talvik
