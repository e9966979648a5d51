#pragma once

// The tunnel controller.
//
// How overlapping operations are ordered. Everything runs on the one event
// loop; operations interleave only where they wait. The rule is that the
// user's last request decides:
//
// - Two counters. m_attemptGeneration is raised by every connection attempt
//   (the user's, a recovery's or a fail-over's), by the adoption of a running
//   tunnel at start and by disconnect(). An attempt remembers its value and,
//   after every wait, goes on only while the counter still has it; otherwise
//   it is superseded and ends without publishing, stopping the tunnel, or
//   touching the firewall or the remembered target — the newer operation owns
//   all of that now. The traffic confirmation, the public-IP lookup, the
//   watchdog's probe and disconnect() check it the same way.
//   m_userIntent is raised only by the user's connect, connectRegion and
//   disconnect. A recovery or fail-over runs several attempts of its own (so
//   the generation moves under it) and gives up silently as soon as the
//   intent counter has moved: the user took over.
// - A superseded attempt whose "start" completes late (the plug-in was slow)
//   stops that tunnel again, unless a newer "start" has been issued since
//   (m_startSequence): then the tunnel belongs to the newer attempt and is
//   left alone. So after a disconnect no earlier attempt leaves a tunnel up,
//   and after a second connect the first one never stops the second's tunnel.
// - The firewall: SecurityService runs applyOnConnect and removeAll strictly in
//   the order they were asked for, and an attempt asks for its rules only
//   after checking, without waiting in between, that it is still current. A
//   removal asked for by a disconnect therefore always comes after any apply
//   of an earlier attempt. m_rulesApplications counts the applies asked for:
//   a disconnect removes the rules unless a newer attempt has asked for its
//   own since the disconnect began (those then belong to that attempt). An
//   attempt that merely started, or failed before its rules, does not keep
//   the disconnected connection's rules in force.
// - The rules fail closed. Only the user's disconnect, quitting and an update
//   (shutdownTunnel) lift them. Every other teardown (a failed attempt, a
//   failed confirmation, a recovery given up) keeps them while the kill
//   switch holds, and a connect while connected keeps the old tunnel's rules
//   in force until the new tunnel's set replaces them in one step. A tunnel
//   adopted at start gets its rules before it is shown as connected; the
//   start-up removal happens only when no tunnel runs.
// - m_suppressStageEvents is a depth counter, not a flag, since stop
//   operations may overlap; stage events are ignored while it is above zero.
//   After the user's disconnect, a late "connected" event does not bring the
//   status back to connected until the user connects again.
// - Session-timer ticks read the adapter counters without waiting for each
//   other. Each tick takes a sequence number; a read that completes after the
//   read of a later tick has been published is dropped, and so is any read
//   that completes after the timer was stopped or restarted (m_sessionEpoch),
//   so a late read never overwrites newer counters or a newer state.

#include "services/vpn_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>

namespace talvik {

class AdapterStats;
class AuthService;
class Clock;
class SecureStore;
class SecurityService;
class Timer;
class TunnelPlugin;
class VpnBackend;
class VpnSettingsService;
class WgCredentials;

// Secure-store keys of the remembered target and the credentials cache.
inline constexpr QLatin1String kLastServerIdKey("last_connected_server_id");
inline constexpr QLatin1String kLastRegionSlugKey("last_connected_region_slug");
inline constexpr QLatin1String kCachedCredentialsPrefix("cached_creds_v1_");

// What a connection was asked for: one node, or a region with a node the
// backend picks.
enum class TargetKind { Server, Region };

// The secure-store key of the credentials cached for a target (a node's id or
// a region's slug) and this device. Connecting writes the entry; adopting a
// tunnel at start reads it back to name the node.
QString cachedCredentialsKey(TargetKind kind, const QString &idOrSlug, const QString &deviceId);

// The one tunnel controller of the process: connects to a node or a region,
// watches the tunnel, keeps the session counters and the public address, and
// publishes every change as a new VpnState. No operation lets an exception
// reach its caller except disconnect() and shutdownTunnel().
class VpnNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvik::VpnState state READ state NOTIFY stateChanged)

public:
    struct Dependencies {
        AuthService &auth;
        VpnBackend &backend;
        TunnelPlugin &tunnel;
        SecurityService &security;
        VpnSettingsService &settings;
        AdapterStats &adapterStats;
        SecureStore &secureStore;
        Clock &clock;
        // Off for a front end that starts or ends a tunnel at once (the
        // command line's connect and disconnect): the address of the moment
        // would be replaced before anyone saw it.
        bool lookUpAddressAtStart = true;
    };

    // Starts adopting a tunnel left running by an earlier process, then
    // listens to the plug-in's stage events and looks up the public address;
    // returns at once.
    explicit VpnNotifier(Dependencies dependencies, QObject *parent = nullptr);
    ~VpnNotifier() override;

    const VpnState &state() const { return m_state; }
    // Whether a tunnel left running has been adopted (or found absent) and
    // the plug-in's stage events are followed: a connection may start.
    bool isReadyToConnect() const { return static_cast<bool>(m_stageSubscription); }
    // Whether the start-up work (adoption, subscription, first lookup) is done.
    bool isInitialized() const { return m_initialized; }

    // Connects to one node, or to a region with a node the backend picks.
    // Never throw; a failure ends in the state `error` with a message.
    QCoro::Task<> connect(Server server);
    QCoro::Task<> connectRegion(Region region);
    // The user's disconnect: publishes `disconnected` at once, then stops the
    // tunnel, removes the firewall rules and forgets the remembered target.
    // A failure of the secure store is passed on.
    QCoro::Task<> disconnect();
    // Stops the tunnel and removes every firewall rule without publishing
    // anything; keeps the remembered target (the update, which replaces the
    // client). A firewall failure is passed on.
    QCoro::Task<> shutdownTunnel();
    // Reconnects the remembered region or node (the delayed auto-connect).
    QCoro::Task<> autoConnectLastServer();
    // Renews the firewall rules after the user switched a protection flag;
    // only while connected. Rules that cannot be put in force end the
    // connection with a message (the rules in force stay).
    QCoro::Task<> reapplySecurity();

    // Cancels the timers and the stage subscription; the controller
    // publishes nothing afterwards.
    void dispose();

    // The message for a failure that is not a network failure, in the
    // current language.
    static QString _extractErrorMessage(std::exception_ptr failure);

signals:
    void stateChanged(const talvik::VpnState &previous, const talvik::VpnState &next);
    void readyToConnect();
    void initialized();

private:
    enum class AttemptOutcome { Connected, Failed, Superseded };

    // Node or region of one attempt; exactly one is set.
    struct Target {
        std::optional<Server> server;
        std::optional<Region> region;
    };

    void publish(VpnState next);
    void startDetached(QCoro::Task<> task);

    // Start-up and stage events (vpn_notifier.cpp).
    QCoro::Task<> _init();
    void onStageEvent(const QString &code);
    void markInitialized();

    // Connecting (vpn_connect.cpp).
    // replacesLostTunnel: started by a recovery or fail-over, not by the
    // user; such an attempt shows `connected` only once traffic passes.
    QCoro::Task<AttemptOutcome> _connectRegionInternal(Region region, QStringList exclude, bool isFailover,
                                                       bool replacesLostTunnel);
    QCoro::Task<AttemptOutcome> runAttempt(Target target, QStringList exclude, bool isFailover,
                                           bool replacesLostTunnel);
    QCoro::Task<WgCredentials> requestCredentials(Target target, QString deviceId,
                                                  std::optional<QString> excludeNodeId);
    // The device id; empty when the attempt was superseded meanwhile.
    QCoro::Task<QString> _ensureDeviceRegistered(quint64 generation);
    // Take the whole store key (cachedCredentialsKey); a missing, unreadable
    // or malformed entry reads as none.
    QCoro::Task<std::optional<WgCredentials>> _readCachedCreds(QString storeKey);
    QCoro::Task<> _writeCachedCreds(QString storeKey, WgCredentials credentials);
    QCoro::Task<> _teardownForSwitch();
    // Stops the tunnel; the rules go only when the kill switch is known to be
    // off and the attempt is still current.
    QCoro::Task<> _teardownAfterFailure(quint64 generation);
    // Puts the rules the flags ask for in force for the running tunnel
    // (throws FirewallError when they cannot be).
    QCoro::Task<> _applyRules(QStringList excludedNetworks);
    // Ends a connection whose rules could not be put in force: the tunnel
    // stops (the rules in force stay while the kill switch holds) and the
    // state says why. It is never shown as protected without them.
    QCoro::Task<> _endUnprotected(quint64 generation);
    QCoro::Task<> abandonStartedTunnel(quint64 startSequence);
    QCoro::Task<QString> _describeConnectError(std::exception_ptr failure);
    QCoro::Task<QList<Server>> _serversWithFallback();
    QCoro::Task<QList<Region>> _regionsWithFallback();

    // Supervision (vpn_supervision.cpp).
    QCoro::Task<> _confirmTunnel(quint64 generation);
    QCoro::Task<bool> _waitForTunnelTraffic(quint64 generation);
    void _startWatchdog(bool resetCounters = true);
    void _stopWatchdog();
    QCoro::Task<> _healthTick();
    QCoro::Task<> _recoverDeadTunnel();
    QCoro::Task<bool> _reconnectCurrent();
    QCoro::Task<> _applyRecoveryPolicy(quint64 intent);
    QCoro::Task<> _attemptFailover();
    QCoro::Task<> _waitTunnelDown(std::optional<quint64> generation = std::nullopt);

    // Session, address, disconnect, resume (vpn_session.cpp).
    void _startTimer();
    void _stopTimer();
    QCoro::Task<> sessionTick();
    QCoro::Task<> _fetchIp();
    QCoro::Task<> _syncWithExistingTunnel();
    QCoro::Task<> stopTunnelQuietly();
    // A remembered target's key; a store that cannot be read gives none.
    QCoro::Task<std::optional<QString>> readKey(QString key);
    // The cached credentials of the target a tunnel adopted at start was
    // connected to; none when this device has no readable entry for it.
    QCoro::Task<std::optional<WgCredentials>> _cachedCredentialsOfAdopted(TargetKind kind, QString idOrSlug);

    // Whether the attempt with this generation is still the current one.
    bool isCurrent(quint64 generation) const { return !m_disposed && m_attemptGeneration == generation; }

    Dependencies m_deps;
    VpnState m_state;

    std::unique_ptr<Timer> m_sessionTimer;
    int m_sessionSeconds = 0;
    QMetaObject::Connection m_stageSubscription;
    std::unique_ptr<Timer> m_watchdogTimer;
    int m_probeFailures = 0;
    bool m_recovering = false;
    bool m_holdingForRecovery = false;
    int m_suppressStageEvents = 0;
    bool m_failoverInProgress = false;
    quint64 m_attemptGeneration = 0;
    quint64 m_rulesApplications = 0;
    // The networks "all except" leaves outside the running tunnel, which
    // the kill switch lets out.
    QStringList m_excludedNetworks;

    quint64 m_userIntent = 0;
    quint64 m_startSequence = 0;
    bool m_userDisconnected = false;
    quint64 m_sessionEpoch = 0;
    quint64 m_tickSequence = 0;
    quint64 m_lastPublishedTick = 0;
    bool m_initialized = false;
    bool m_disposed = false;
};

// The user's disconnect for callers that cannot act on a failed clean-up
// (the tray, the window): the state already says disconnected at once, and
// what failed (firewall rules, the remembered target) is repeated by the next
// start and the next disconnect. Does nothing when the controller is gone.
QCoro::Task<> disconnectIgnoringCleanupFailure(QPointer<VpnNotifier> vpn);

} // namespace talvik
