// Connecting: from the user's choice of a node or a region to a running,
// protected tunnel, and the teardowns and messages of a failed attempt.

#include "services/vpn_notifier.h"
#include "app/logging/log_categories.h"

#include <functional>
#include <optional>

#include "api/api_client.h"
#include "api/request_failure.h"
#include "l10n/l10n.h"
#include "models/wg_credentials.h"
#include "platform/secure_store.h"
#include "platform/tunnel_plugin.h"
#include "services/auth_service.h"
#include "services/device_keys.h"
#include "services/network_probe.h"
#include "services/security_service.h"
#include "services/split_tunneling.h"
#include "services/vpn_backend.h"
#include "services/vpn_settings.h"
#include "services/wg_config.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace talvik {

namespace {

const QString kAdapterName = QStringLiteral("Talvik0");
const QString kProviderBundle = QStringLiteral("com.Talvik.app.network-extension");

// A failure of the attempt itself, shown to the user as its text.
class ConnectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QMap<QString, QString> initializeArguments()
{
    return {{QStringLiteral("localizedDescription"), kAdapterName},
            {QStringLiteral("win32ServiceName"), kAdapterName}};
}

bool isNetworkFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return NetworkProbe::isNetworkError(e);
    } catch (...) {
    }
    return false;
}

} // namespace

QString cachedCredentialsKey(TargetKind kind, const QString &idOrSlug, const QString &deviceId)
{
    const QLatin1String kindName
        = kind == TargetKind::Server ? QLatin1String("server:") : QLatin1String("region:");
    return kCachedCredentialsPrefix + kindName + idOrSlug + QLatin1Char(':') + deviceId;
}

QCoro::Task<> VpnNotifier::connect(Server server)
{
    ++m_userIntent;
    m_userDisconnected = false;
    Target target;
    target.server = std::move(server);
    co_await runAttempt(target, {}, false, false);
}

QCoro::Task<> VpnNotifier::connectRegion(Region region)
{
    ++m_userIntent;
    m_userDisconnected = false;
    co_await _connectRegionInternal(std::move(region), {}, false, false);
}

QCoro::Task<VpnNotifier::AttemptOutcome>
VpnNotifier::_connectRegionInternal(Region region, QStringList exclude, bool isFailover,
                                    bool replacesLostTunnel)
{
    Target target;
    target.region = std::move(region);
    const AttemptOutcome outcome = co_await runAttempt(target, exclude, isFailover, replacesLostTunnel);
    co_return outcome;
}

QCoro::Task<WgCredentials> VpnNotifier::requestCredentials(Target target, QString deviceId,
                                                           std::optional<QString> excludeNodeId)
{
    if (target.server) {
        const WgCredentials credentials
            = co_await m_deps.backend.getCredentials(deviceId, target.server->id());
        co_return credentials;
    }
    const WgCredentials credentials
        = co_await m_deps.backend.getCredentialsForRegion(deviceId, target.region->slug(), excludeNodeId);
    co_return credentials;
}

QCoro::Task<VpnNotifier::AttemptOutcome> VpnNotifier::runAttempt(Target target, QStringList exclude,
                                                                 bool isFailover, bool replacesLostTunnel)
{
    QPointer<VpnNotifier> self(this);
    if (m_disposed)
        co_return AttemptOutcome::Superseded;

    VpnState::Patch connecting;
    connecting.status = VpnStatus::Connecting;
    connecting.currentIp = QString();
    if (target.server) {
        connecting.server = target.server;
        connecting.clearRegion = true;
    } else {
        connecting.region = target.region;
        connecting.clearServer = true;
    }
    qCInfo(lcVpn, "Connection attempt%s: %s %s",
           isFailover ? " (fail-over)" : replacesLostTunnel ? " (recovery)" : "",
           target.server ? "server" : "region",
           qPrintable(target.server ? target.server->id() : target.region ? target.region->slug() : QString()));
    publish(m_state.copyWith(connecting));
    const quint64 generation = ++m_attemptGeneration;
    const std::optional<QString> excludeNodeId
        = exclude.isEmpty() ? std::nullopt : std::optional<QString>(exclude.last());

    std::exception_ptr failure;
    bool started = false;
    quint64 startSequence = 0;
    try {
        QString deviceId = co_await _ensureDeviceRegistered(generation);
        if (!self || !isCurrent(generation))
            co_return AttemptOutcome::Superseded;
        qCDebug(lcVpn, "Attempt: device id read");
        // The private key and the tunnel settings only go into the tunnel's
        // configuration, so they are read from the store while the
        // credentials are requested. The request starts first: a keychain
        // reads one entry at a time, and the request's own read of the access
        // token then comes before theirs rather than after.
        QCoro::Task<WgCredentials> credentialsRequest = requestCredentials(target, deviceId, excludeNodeId);
        QCoro::Task<std::optional<QString>> keyRead = m_deps.auth.privateKey();
        QCoro::Task<VpnSettings> settingsRead = m_deps.settings.read();

        // Formed once, with the device id known now.
        const QString cacheKey
            = target.server ? cachedCredentialsKey(TargetKind::Server, target.server->id(), deviceId)
                            : cachedCredentialsKey(TargetKind::Region, target.region->slug(), deviceId);

        WgCredentials credentials;
        bool deviceUnknown = false;
        std::exception_ptr requestFailure;
        try {
            credentials = co_await std::move(credentialsRequest);
        } catch (const RequestFailure &e) {
            if (e.status() == 404)
                deviceUnknown = true;
            else
                requestFailure = std::current_exception();
        }
        if (!self || !isCurrent(generation))
            co_return AttemptOutcome::Superseded;

        bool fromCache = false;
        std::optional<QString> privateKey;
        if (deviceUnknown) {
            // The backend no longer knows this device: register anew, once.
            co_await m_deps.auth.clearDeviceData();
            if (!self || !isCurrent(generation))
                co_return AttemptOutcome::Superseded;
            deviceId = co_await _ensureDeviceRegistered(generation);
            if (!self || !isCurrent(generation))
                co_return AttemptOutcome::Superseded;
            // The key read before belonged to the forgotten registration.
            privateKey = co_await m_deps.auth.privateKey();
            if (!self || !isCurrent(generation))
                co_return AttemptOutcome::Superseded;
            if (!privateKey || privateKey->isEmpty())
                throw ConnectError("Private key not found");
            credentials = co_await requestCredentials(target, deviceId, excludeNodeId);
            if (!self || !isCurrent(generation))
                co_return AttemptOutcome::Superseded;
        } else if (requestFailure) {
            if (!isNetworkFailure(requestFailure))
                std::rethrow_exception(requestFailure);
            const std::optional<WgCredentials> cached = co_await _readCachedCreds(cacheKey);
            if (!self || !isCurrent(generation))
                co_return AttemptOutcome::Superseded;
            if (!cached)
                std::rethrow_exception(requestFailure);
            credentials = *cached;
            fromCache = true;
        }
        if (!deviceUnknown) {
            privateKey = co_await std::move(keyRead);
            if (!self || !isCurrent(generation))
                co_return AttemptOutcome::Superseded;
            if (!privateKey || privateKey->isEmpty())
                throw ConnectError("Private key not found");
        }
        qCDebug(lcVpn, "Attempt: credentials %s", fromCache ? "from the local copy" : "received");
        // The local copy only serves a later attempt without the network, so
        // it is written while the tunnel starts (and never fails the attempt).
        std::optional<QCoro::Task<>> cacheWrite;
        if (!fromCache)
            cacheWrite.emplace(_writeCachedCreds(cacheKey, credentials));

        const VpnSettings settings = co_await std::move(settingsRead);
        if (!self || !isCurrent(generation))
            co_return AttemptOutcome::Superseded;
        const QString config = buildWgConfig(credentials, *privateKey, settings);

        const QString initialize = QStringLiteral("initialize");
        const QMap<QString, QString> initializeArgs = initializeArguments();
        co_await m_deps.tunnel.request(initialize, initializeArgs);
        if (!self || !isCurrent(generation))
            co_return AttemptOutcome::Superseded;

        co_await _teardownForSwitch();
        if (!self || !isCurrent(generation))
            co_return AttemptOutcome::Superseded;

        const QString start = QStringLiteral("start");
        const QMap<QString, QString> startArgs {
            {QStringLiteral("serverAddress"), credentials.endpoint().section(QLatin1Char(':'), 0, 0)},
            {QStringLiteral("wgQuickConfig"), config},
            {QStringLiteral("providerBundleIdentifier"), kProviderBundle}};
        startSequence = ++m_startSequence;
        started = true;
        qCDebug(lcVpn, "Attempt: starting the tunnel");
        co_await m_deps.tunnel.request(start, startArgs);
        qCDebug(lcVpn, "Attempt: tunnel started");
        if (cacheWrite)
            co_await std::move(*cacheWrite);
        if (!self)
            co_return AttemptOutcome::Superseded;
        if (!isCurrent(generation)) {
            co_await abandonStartedTunnel(startSequence);
            co_return AttemptOutcome::Superseded;
        }

        // The firewall rules that protect this tunnel and the remembered
        // target (which only serves a later start) are asked for at once;
        // the attempt goes on when each has ended, and fails with the first
        // failure among them. The firewall runs its operations in request
        // order, so a disconnect or newer attempt asked for after this point
        // still wins.
        const QString rememberKey = target.server ? QString(kLastServerIdKey) : QString(kLastRegionSlugKey);
        const QString rememberValue = target.server ? target.server->id() : target.region->slug();
        const QString forgetKey = target.server ? QString(kLastRegionSlugKey) : QString(kLastServerIdKey);
        QCoro::Task<> rules = _applyRules(excludedNetworks(settings.splitMode(), settings.splitSubnets()));
        QCoro::Task<> remember = m_deps.secureStore.write(rememberKey, rememberValue);
        QCoro::Task<> forget = m_deps.secureStore.remove(forgetKey);
        std::exception_ptr finishingFailure;
        for (QCoro::Task<> *step : {&rules, &remember, &forget}) {
            try {
                co_await std::move(*step);
            } catch (...) {
                if (!finishingFailure)
                    finishingFailure = std::current_exception();
            }
        }
        if (!self)
            co_return AttemptOutcome::Superseded;
        if (finishingFailure)
            std::rethrow_exception(finishingFailure);
        qCDebug(lcVpn, "Attempt: firewall rules applied, target remembered");
        if (!isCurrent(generation)) {
            // A disconnect or newer attempt has asked for its own rules after
            // ours; they are applied after ours. Only the tunnel is ours to undo.
            co_await abandonStartedTunnel(startSequence);
            co_return AttemptOutcome::Superseded;
        }

        VpnState::Patch connected;
        connected.status = VpnStatus::Connected;
        if (target.server) {
            connected.server = target.server;
            connected.currentNodeId = target.server->id();
            connected.currentNodeName = target.server->name();
        } else {
            connected.region = target.region;
            connected.currentNodeId = credentials.nodeId();
            connected.currentNodeName = credentials.nodeName();
        }
        connected.bytesIn = 0;
        connected.bytesOut = 0;
        if (replacesLostTunnel) {
            // A replacement for a lost tunnel, often started from cached
            // credentials while the kill switch keeps the backend out of
            // reach, is shown as connected only once traffic passes: until
            // then the user is not told the connection is secure.
            VpnState::Patch pending = connected;
            pending.status = VpnStatus::Connecting;
            publish(m_state.copyWith(pending));
            const bool confirmed = co_await _waitForTunnelTraffic(generation);
            if (!self)
                co_return AttemptOutcome::Superseded;
            if (!isCurrent(generation)) {
                co_await abandonStartedTunnel(startSequence);
                co_return AttemptOutcome::Superseded;
            }
            if (!confirmed) {
                qCWarning(lcVpn, "The replacement tunnel carries no traffic");
                // Only the tunnel goes: the recovery policy of the caller
                // decides about the rules (a kill switch keeps holding).
                co_await _teardownForSwitch();
                co_return self && isCurrent(generation) ? AttemptOutcome::Failed : AttemptOutcome::Superseded;
            }
        }
        publish(m_state.copyWith(connected));
        _startTimer();
        startDetached(_fetchIp());
        if (!replacesLostTunnel)
            startDetached(_confirmTunnel(generation));
        co_return AttemptOutcome::Connected;
    } catch (...) {
        failure = std::current_exception();
    }

    if (!self)
        co_return AttemptOutcome::Superseded;
    if (!isCurrent(generation)) {
        // The newer operation owns the tunnel; undo only a start of ours that
        // nothing has replaced.
        if (started)
            co_await abandonStartedTunnel(startSequence);
        co_return AttemptOutcome::Superseded;
    }
    co_await _teardownAfterFailure(generation);
    if (!self || !isCurrent(generation))
        co_return AttemptOutcome::Superseded;
    if (isFailover)
        co_return AttemptOutcome::Failed;
    const QString message = co_await _describeConnectError(failure);
    if (!self || !isCurrent(generation))
        co_return AttemptOutcome::Superseded;
    publish(m_state.copyWith({.status = VpnStatus::Error, .errorMessage = message}));
    co_return AttemptOutcome::Failed;
}

QCoro::Task<QString> VpnNotifier::_ensureDeviceRegistered(quint64 generation)
{
    QPointer<VpnNotifier> self(this);
    const std::optional<QString> known = co_await m_deps.auth.deviceId();
    if (!self || !isCurrent(generation))
        co_return QString();
    if (known && !known->isEmpty())
        co_return *known;
    const DeviceKeyPair keys = generateDeviceKeyPair();
    const QString publicKey = keys.publicKey;
    const QString privateKey = keys.privateKey;
    const QString name = ApiClient::platformName().toUpper() + QStringLiteral(" Device");
    const QJsonObject answer = co_await m_deps.backend.addDevice(name, publicKey);
    // A superseded attempt keeps nothing: the newer one registers for itself
    // if it has to, and this key pair would overwrite the one it uses.
    if (!self || !isCurrent(generation))
        co_return QString();
    const QString id = answer.value(QLatin1String("device")).toObject().value(QLatin1String("id")).toString();
    if (id.isEmpty())
        throw ConnectError(l10n().vpnErrorNoDeviceId().toStdString());
    // The key goes first: a stored id is what says the device is registered,
    // so a client closing or a vault failing between the two writes leaves at
    // most a key without an id, which the next attempt replaces by
    // registering anew (an id without its key could never connect again).
    co_await m_deps.auth.savePrivateKey(privateKey);
    // The services are reached through the controller, which may have gone
    // meanwhile (the client is closing).
    if (!self)
        co_return QString();
    co_await m_deps.auth.saveDeviceId(id);
    co_return id;
}

QCoro::Task<std::optional<WgCredentials>> VpnNotifier::_readCachedCreds(QString storeKey)
{
    try {
        const std::optional<QString> text = co_await m_deps.secureStore.read(storeKey);
        if (!text || text->isEmpty())
            co_return std::nullopt;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            co_return std::nullopt;
        co_return WgCredentials::fromJson(document.object());
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<> VpnNotifier::_writeCachedCreds(QString storeKey, WgCredentials credentials)
{
    const QString text
        = QString::fromUtf8(QJsonDocument(credentials.toJson()).toJson(QJsonDocument::Compact));
    try {
        co_await m_deps.secureStore.write(storeKey, text);
    } catch (const std::exception &) {
        // The cache only helps the next offline attempt.
    }
}

QCoro::Task<> VpnNotifier::_teardownForSwitch()
{
    QPointer<VpnNotifier> self(this);
    ++m_suppressStageEvents;
    _stopTimer();
    co_await stopTunnelQuietly();
    if (self)
        --m_suppressStageEvents;
}

QCoro::Task<> VpnNotifier::_teardownAfterFailure(quint64 generation)
{
    QPointer<VpnNotifier> self(this);
    ++m_suppressStageEvents;
    _stopTimer();
    co_await stopTunnelQuietly();
    if (!self)
        co_return;
    co_await _waitTunnelDown(generation);
    if (!self)
        co_return;
    // A newer operation that took over decides about the rules itself.
    if (isCurrent(generation)) {
        const bool killSwitch = co_await m_deps.security.killSwitchHolds();
        if (!self)
            co_return;
        // With the kill switch on (or unknown) the rules stay and keep
        // traffic blocked.
        if (!killSwitch && isCurrent(generation)) {
            try {
                co_await m_deps.security.removeAll();
            } catch (const FirewallError &error) {
                // Rules left in force block more than they should, never less.
                qCWarning(lcFirewall, "The firewall rules could not be removed: %s", error.what());
            }
        }
        if (!self)
            co_return;
    }
    --m_suppressStageEvents;
}

QCoro::Task<> VpnNotifier::abandonStartedTunnel(quint64 startSequence)
{
    // A newer "start" has been issued since ours: that tunnel is not ours.
    if (startSequence != m_startSequence)
        co_return;
    QPointer<VpnNotifier> self(this);
    ++m_suppressStageEvents;
    co_await stopTunnelQuietly();
    if (self)
        --m_suppressStageEvents;
}

QCoro::Task<QString> VpnNotifier::_describeConnectError(std::exception_ptr failure)
{
    if (!isNetworkFailure(failure))
        co_return _extractErrorMessage(failure);
    const QString diagnosis = co_await m_deps.backend.describeNetworkFailure();
    co_return diagnosis;
}

QString VpnNotifier::_extractErrorMessage(std::exception_ptr failure)
{
    const AppLocalizations &texts = l10n();
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &e) {
        if (e.status() == 401)
            return texts.vpnErrorSessionExpired();
        if (e.hasResponse()) {
            const QJsonDocument body = QJsonDocument::fromJson(e.body());
            if (body.isObject()) {
                // Only a text is a message; any other value says nothing the
                // user could read.
                const QJsonValue error = body.object().value(QLatin1String("error"));
                if (error.isString() && !error.toString().trimmed().isEmpty())
                    return error.toString();
            }
        }
        if (e.status() == 404)
            return texts.vpnErrorServerNotFound();
        text = QString::fromUtf8(e.what());
    } catch (const UnsafeConfigValue &e) {
        return e.kind() == UnsafeConfigValue::Kind::DnsSetting ? texts.vpnErrorUnsafeDnsSetting()
                                                               : texts.vpnErrorUnsafeCredentials();
    } catch (const TunnelPluginUnavailable &) {
        return texts.helperNotRunning();
    } catch (const FirewallError &) {
        return texts.vpnErrorFirewall();
    } catch (const SecureStoreMissing &) {
        return texts.secureStoreMissing();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    if (text.contains(QLatin1String("SocketException")) || text.contains(QLatin1String("connection refused")))
        return texts.vpnErrorNoConnection();
    return text.remove(QStringLiteral("Exception:")).trimmed();
}

namespace {

// The live list, or the local copy of the last answer when the backend cannot
// be reached; any other failure goes to the caller.
template<typename Record>
QCoro::Task<QList<Record>> listWithFallback(QCoro::Task<QList<Record>> live,
                                            std::function<std::optional<QList<Record>>()> cached)
{
    std::exception_ptr failure;
    try {
        const QList<Record> records = co_await std::move(live);
        co_return records;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isNetworkFailure(failure))
        std::rethrow_exception(failure);
    co_return cached().value_or(QList<Record>());
}

} // namespace

// The local copies are read after the live request failed, by which time the
// controller may be gone: then there is no copy to offer.
QCoro::Task<QList<Server>> VpnNotifier::_serversWithFallback()
{
    return listWithFallback<Server>(m_deps.backend.getServers(),
                                    [self = QPointer<VpnNotifier>(this)]() -> std::optional<QList<Server>> {
                                        if (!self)
                                            return std::nullopt;
                                        return self->m_deps.backend.getServersCached();
                                    });
}

QCoro::Task<QList<Region>> VpnNotifier::_regionsWithFallback()
{
    return listWithFallback<Region>(m_deps.backend.getRegions(),
                                    [self = QPointer<VpnNotifier>(this)]() -> std::optional<QList<Region>> {
                                        if (!self)
                                            return std::nullopt;
                                        return self->m_deps.backend.getRegionsCached();
                                    });
}

} // namespace talvik
