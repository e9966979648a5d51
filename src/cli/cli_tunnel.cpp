// Words of the tunnel: connect, disconnect, status.

#include "cli/cli_commands.h"

#include "api/api_client.h"
#include "app/app_container.h"
#include "app/logging/log_categories.h"
#include "app/wait_for.h"
#include "l10n/l10n.h"
#include "models/record_lookup.h"
#include "platform/secure_store.h"
#include "services/auth_service.h"
#include "services/security_service.h"
#include "services/vpn_notifier.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <csignal>

namespace talvik {

namespace {

std::atomic<bool> g_interrupted {false};

void noteInterrupt(int)
{
    g_interrupted = true;
}

// "01:02:05": hours, minutes and seconds of a session.
QString sessionTime(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The state in words, one fact a line, in the current language: the status
// (or the failure's message), then what is known of the connection.
void printStateText(CliIo &io, const VpnState &state)
{
    const AppLocalizations &texts = l10n();
    switch (state.status()) {
    case VpnStatus::Connected:
        io.out << texts.trayStatusConnected() << '\n';
        break;
    case VpnStatus::Connecting:
        io.out << texts.trayStatusConnecting() << '\n';
        break;
    case VpnStatus::Disconnected:
    case VpnStatus::Error:
        io.out << texts.trayStatusNotConnected() << '\n';
        break;
    }
    if (state.errorMessage())
        io.out << *state.errorMessage() << '\n';
    if (!state.currentNodeId().isEmpty())
        io.out << texts.text("cli_status_node").arg(state.currentNodeName(), state.currentNodeId()) << '\n';
    if (state.region())
        io.out << texts.text("cli_status_region").arg(state.region()->slug()) << '\n';
    if (!state.currentIp().isEmpty())
        io.out << texts.text("dashboard_external_ip").arg(state.currentIp()) << '\n';
    if (state.status() == VpnStatus::Connected) {
        io.out << texts.text("dashboard_current_session") << ": " << sessionTime(state.connectedSeconds()) << '\n';
        io.out << texts.text("dashboard_downloaded") << ": " << texts.text("dashboard_bytes").arg(state.bytesIn())
               << '\n';
        io.out << texts.text("dashboard_uploaded") << ": " << texts.text("dashboard_bytes").arg(state.bytesOut())
               << '\n';
    }
    io.out.flush();
}

void printStateJson(CliIo &io, const VpnState &state)
{
    QJsonObject json {
        {QStringLiteral("status"), vpnStatusName(state.status())},
        {QStringLiteral("node_id"), state.currentNodeId()},
        {QStringLiteral("node_name"), state.currentNodeName()},
        {QStringLiteral("connected_seconds"), state.connectedSeconds()},
        {QStringLiteral("bytes_in"), state.bytesIn()},
        {QStringLiteral("bytes_out"), state.bytesOut()},
        {QStringLiteral("ip"), state.currentIp()},
    };
    if (state.server())
        json.insert(QStringLiteral("server"), state.server()->id());
    if (state.region())
        json.insert(QStringLiteral("region"), state.region()->slug());
    if (state.errorMessage())
        json.insert(QStringLiteral("error"), *state.errorMessage());
    io.out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) << '\n';
    io.out.flush();
}

// Whether the text of a new state says something new to a person: the
// session's clock and counters change every second and are left to status.
bool changesInWords(const VpnState &previous, const VpnState &next)
{
    return previous.status() != next.status() || previous.currentNodeId() != next.currentNodeId()
           || previous.errorMessage() != next.errorMessage() || previous.currentIp() != next.currentIp();
}

void printState(CliIo &io, const VpnState &state, bool json)
{
    if (json)
        printStateJson(io, state);
    else
        printStateText(io, state);
}

// The tunnel controller once `isDone` says so, waiting for `done` (a signal,
// not polling: a connection starts the moment the controller is ready).
template<class Signal>
VpnNotifier &controllerOnce(AppContainer &container, bool (VpnNotifier::*isDone)() const, Signal done)
{
    VpnNotifier &vpn = container.vpnServiceProvider();
    if (!(vpn.*isDone)()) {
        QEventLoop loop;
        QObject::connect(&vpn, done, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return vpn;
}

// The controller through its whole start-up, the first lookup of the public
// address included: what status reports.
VpnNotifier &initializedController(AppContainer &container)
{
    return controllerOnce(container, &VpnNotifier::isInitialized, &VpnNotifier::initialized);
}

// Runs a task to its end in the background and then calls `done`.
QCoro::Task<> runThen(QCoro::Task<> task, std::function<void()> done)
{
    try {
        co_await task;
    } catch (...) {
    }
    done();
}

// The region or node named on the command line: from the local copy of the
// last list when it knows the name, so the connection's own request is the
// first one; a name the copy does not know is looked up in the live list,
// and a live list that cannot be had is the failure the caller diagnoses.
std::optional<Region> findRegion(ApiClient &api, const QString &slug)
{
    return findRecordLocalFirst(api.getRegionsCached(), &Region::slug, slug,
                                [&api] { return talvik::waitFor(api.getRegions()); });
}

std::optional<Server> findServer(ApiClient &api, const QString &id)
{
    return findRecordLocalFirst(api.getServersCached(), &Server::id, id,
                                [&api] { return talvik::waitFor(api.getServers()); });
}

bool hasRememberedTarget(SecureStore &store)
{
    const QString regionKey = QString(kLastRegionSlugKey);
    const QString serverKey = QString(kLastServerIdKey);
    const std::optional<QString> slug = talvik::waitFor(store.read(regionKey));
    const std::optional<QString> id = talvik::waitFor(store.read(serverKey));
    return (slug && !slug->isEmpty()) || (id && !id->isEmpty());
}

} // namespace

// The client's start-up steps before connecting or disconnecting: a tunnel
// an earlier process left running is adopted with its firewall rules put in
// force, or, when none runs, rules a crashed run left behind are removed.
// The public address is not looked up at this start: it says nothing about
// the tunnel to come, and the lookup would compete with the connection's own
// requests.
VpnNotifier &startTunnelController(AppContainer &container)
{
    container.skipStartupAddressLookup();
    qCDebug(lcVpn, "Connect: starting the tunnel controller");
    VpnNotifier &vpn = controllerOnce(container, &VpnNotifier::isReadyToConnect, &VpnNotifier::readyToConnect);
    qCDebug(lcVpn, "Connect: tunnel controller ready");
    return vpn;
}

int runConnect(const CliCommand &command, AppContainer &container, CliIo &io)
{
    // The first read from the keychain loads its library and opens a session
    // with the secret store, which takes a while. The device id is read now,
    // while the controller starts (and asks the helper about its tunnel), so the
    // attempt's own reads find the session open. A failure here is the
    // attempt's to report.
    QCoro::Task<std::optional<QString>> keychainOpened = container.authService().deviceId();
    // The backend client opens its connection when it is made: made now, its
    // handshake overlaps the same waits, and the credentials request finds it.
    container.apiClient();
    VpnNotifier &vpn = startTunnelController(container);
    try {
        talvik::waitFor(std::move(keychainOpened));
    } catch (...) {
    }
    const AppLocalizations &texts = l10n();

    // The target is looked up before anything is printed or started.
    std::optional<Region> region;
    std::optional<Server> server;
    if (command.last) {
        if (!hasRememberedTarget(*container.platform().secureStore))
            return cliFailure(io, texts.cliErrorNoLastConnection());
    } else if (!command.regionSlug.isEmpty()) {
        qCDebug(lcVpn, "Connect: looking up the region");
        region = findRegion(container.apiClient(), command.regionSlug);
        qCDebug(lcVpn, "Connect: region looked up");
        if (!region)
            return cliFailure(io, texts.vpnErrorServerNotFound());
    } else {
        server = findServer(container.apiClient(), command.nodeId);
        if (!server)
            return cliFailure(io, texts.vpnErrorServerNotFound());
    }

    QEventLoop loop;
    bool finished = false;
    int exitCode = 0;
    const auto finish = [&](int code) {
        if (!finished) {
            finished = true;
            exitCode = code;
            loop.exit(code);
        }
    };
    const auto judge = [&](const VpnState &state) {
        if (!command.untilConnected)
            return;
        if (state.status() == VpnStatus::Connected)
            finish(0);
        else if (state.status() == VpnStatus::Error)
            finish(cliFailure(io, state.errorMessageOrEmpty()));
    };
    // --until is judged once the attempt has ended: a stage event may publish
    // "connected" while the attempt still remembers the target and applies
    // the firewall rules.
    bool attemptEnded = false;
    QObject::connect(&vpn, &VpnNotifier::stateChanged, &loop, [&](const VpnState &previous, const VpnState &next) {
        if (command.json || changesInWords(previous, next))
            printState(io, next, command.json);
        if (attemptEnded)
            judge(next);
    });

    std::signal(SIGINT, noteInterrupt);
    std::signal(SIGTERM, noteInterrupt);
    QTimer interruptPoll;
    QObject::connect(&interruptPoll, &QTimer::timeout, &loop, [&] {
        // Interrupted before the tunnel came up, --until has not been met.
        if (g_interrupted)
            finish(command.untilConnected ? 1 : 0);
    });
    interruptPoll.start(100);

    // Started only now, so that every state it publishes is printed. With
    // --last, the remembered target is resumed as the client's auto-connect
    // does, which leaves an adopted tunnel that is already up alone.
    const auto attemptDone = [&] {
        attemptEnded = true;
        if (finished)
            return;
        judge(vpn.state());
        // An attempt that ended with nothing started (the remembered region
        // is gone, say) leaves nothing to supervise.
        if (!finished && vpn.state().status() == VpnStatus::Disconnected)
            finish(cliFailure(io, command.last ? l10n().cliErrorNoLastConnection()
                                               : l10n().vpnErrorServerNotFound()));
    };
    QCoro::Task<> attempt = region   ? runThen(vpn.connectRegion(*region), attemptDone)
                            : server ? runThen(vpn.connect(*server), attemptDone)
                                     : runThen(vpn.autoConnectLastServer(), attemptDone);
    if (!finished)
        loop.exec();

    if (g_interrupted) {
        // Supervision in the foreground ends with the tunnel.
        interruptPoll.stop();
        try {
            talvik::waitFor(vpn.disconnect());
        } catch (...) {
            exitCode = cliFailure(io, cliFailureMessage(std::current_exception()));
        }
    }
    // The attempt refers to this frame until it ends.
    cliWaitUntil([&attemptEnded] { return attemptEnded; });
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return exitCode;
}

int runDisconnect(AppContainer &container, CliIo &)
{
    VpnNotifier &vpn = startTunnelController(container);
    talvik::waitFor(vpn.disconnect());
    return 0;
}

int runStatus(const CliCommand &command, AppContainer &container, CliIo &io)
{
    // Reading only: the controller adopts a running tunnel to learn its
    // state, but no firewall rule is touched.
    printState(io, initializedController(container).state(), command.json);
    return 0;
}

} // namespace talvik
