#include "tunnel.h"

#include "connected_networks.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <net/if.h>
#include <signal.h>
#include <sys/prctl.h>

namespace talvik::helper {

namespace {

const QString kSrcValidMark = QStringLiteral("/proc/sys/net/ipv4/conf/all/src_valid_mark");

// Where the userspace daemons put their control sockets.
const QStringList kControlSocketDirs {QStringLiteral("/var/run/wireguard"), QStringLiteral("/var/run/amneziawg")};

QString controlSocket(const QString &dir)
{
    return dir + u'/' + kAdapterName + QStringLiteral(".sock");
}

QString joinAddresses(const QList<IpAddress> &addresses, const QString &separator)
{
    QStringList texts;
    for (const IpAddress &address : addresses)
        texts.append(address.toString());
    return texts.join(separator);
}

QByteArray readCounter(const QString &name)
{
    QFile file(QStringLiteral("/sys/class/net/%1/statistics/%2").arg(kAdapterName, name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().trimmed();
}

} // namespace

bool adapterExists()
{
    return if_nametoindex(kAdapterName.toLatin1().constData()) != 0;
}

Tunnel::Tunnel(ProcessRunner &runner, RoutingControl &routing, TunnelOptions options, QObject *parent)
    : QObject(parent), m_runner(runner), m_routing(routing), m_options(std::move(options))
{
    // The daemon's exit is reported by its process; the adapter can also be
    // deleted under a running daemon, which only a look at the link shows.
    m_watch.setInterval(1000);
    connect(&m_watch, &QTimer::timeout, this, &Tunnel::checkAdapter);
}

Tunnel::~Tunnel()
{
    if (m_daemon || adapterExists())
        teardown();
}

QString Tunnel::statistics()
{
    const QByteArray received = readCounter(QStringLiteral("rx_bytes"));
    const QByteArray sent = readCounter(QStringLiteral("tx_bytes"));
    if (received.isEmpty() || sent.isEmpty())
        return QStringLiteral("0 0");
    return QString::fromLatin1(received + ' ' + sent);
}

void Tunnel::setStage(const QString &code, const QString &detail)
{
    m_stage = code;
    m_detail = detail;
    if (detail.isEmpty())
        qInfo().noquote() << "stage" << code;
    else
        qInfo().noquote() << "stage" << code << QStringLiteral("(%1)").arg(detail);
    emit stageChanged(code, detail);
}

QString Tunnel::start(const QString &configText)
{
    TunnelConfig config;
    try {
        config = parseTunnelConfig(configText);
    } catch (const ConfigError &error) {
        qWarning().noquote() << "start refused:" << error.what();
        // A running tunnel is not touched by the refusal: its stage and its
        // loss check stay.
        if (!m_daemon)
            setStage(QStringLiteral("no_connection"), QString::fromUtf8(error.what()));
        throw HelperError(error.what());
    }

    // Whatever an earlier tunnel or a killed helper left would make the
    // rules below fail with "File exists".
    if (m_daemon)
        teardown();
    else
        removeLeftovers();
    setStage(QStringLiteral("connecting"));

    const bool obfuscating = programAvailable(m_options.obfuscatingTools.daemon)
                             && programAvailable(m_options.obfuscatingTools.wg);
    const Tools tools = obfuscating ? m_options.obfuscatingTools : m_options.plainTools;
    QStringList details;
    if (!config.obfuscation.isEmpty() && !obfuscating) {
        details.append(QStringLiteral("obfuscation values dropped: %1 and %2 are not installed, running plain WireGuard")
                           .arg(m_options.obfuscatingTools.daemon, m_options.obfuscatingTools.wg));
        qWarning().noquote() << details.last();
    }

    m_starting = true;
    try {
        // Read before the adapter has addresses of its own.
        QList<Cidr> tunnelled;
        const QList<Cidr> connected = connectedNetworks(m_routing, &tunnelled);
        QStringList inside;
        for (const Cidr &network : tunnelled) {
            if (routesFamily(config, network.address.v6))
                inside.append(network.toString());
        }
        if (!inside.isEmpty())
            qInfo().noquote() << "on-link networks not routed around the tunnel (public, or wider than /16 or IPv6 /64):"
                              << inside.join(QStringLiteral(", "));
        startDaemon(tools);
        waitForAdapter(tools);
        const Command setconf = setconfCommand(config, tools);
        qInfo().noquote() << "run" << setconf.program << setconf.arguments.join(u' ');
        const ProcessResult result = m_runner.run(setconf);
        if (!result.ok())
            throw HelperError(result.failureText(setconf).toStdString());
        // The rules go in only once addresses, link and routes are all in
        // place: a rule in front of a half-filled table would misroute.
        applyOrThrow(QStringLiteral("addresses, link and routes"), adapterChanges(config, connected));
        applyOrThrow(QStringLiteral("policy rules"), ruleChanges(config));
        if (routesFamily(config, false))
            setSrcValidMark();
    } catch (const HelperError &error) {
        m_starting = false;
        qWarning().noquote() << "start failed:" << error.what();
        teardown();
        setStage(QStringLiteral("no_connection"), QString::fromUtf8(error.what()));
        throw;
    }

    m_starting = false;
    m_transport = config.endpoint;
    m_allowedIps = config.allowedIps;
    const QString dnsDetail = applyDns(config);
    if (!dnsDetail.isEmpty())
        details.append(dnsDetail);
    emit firewallInputsChanged();
    m_watch.start();
    const QString detail = details.join(QStringLiteral("; "));
    setStage(QStringLiteral("connected"), detail);
    return detail;
}

void Tunnel::applyOrThrow(const QString &what, const QList<NetChange> &changes)
{
    qInfo().noquote() << "set" << what << QStringLiteral("(%1 changes)").arg(changes.size());
    const QStringList failures = m_routing.apply(changes);
    if (!failures.isEmpty())
        throw HelperError(failures.first().toStdString());
}

void Tunnel::startDaemon(const Tools &tools)
{
    // A control socket left by a daemon that was killed would be taken for
    // the new one's.
    for (const QString &dir : kControlSocketDirs)
        QFile::remove(controlSocket(dir));

    m_daemon = new QProcess(this);
    m_daemon->setProgram(tools.daemon);
    m_daemon->setArguments({QStringLiteral("-f"), kAdapterName});
    m_daemon->setProcessChannelMode(QProcess::ForwardedChannels);
    // The daemon dies with the helper, so no tunnel outlives its manager.
    m_daemon->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QProcess *daemon = m_daemon;
    connect(daemon, &QProcess::finished, this, [this, daemon](int exitCode) {
        // During a start the start itself notices and reports the exit.
        if (daemon != m_daemon || m_starting)
            return;
        lost(QStringLiteral("%1 exited with code %2").arg(daemon->program()).arg(exitCode));
    });
    qInfo().noquote() << "run" << tools.daemon << "-f" << kAdapterName;
    m_daemon->start();
    if (!m_daemon->waitForStarted(5000))
        throw HelperError(QStringLiteral("could not run %1").arg(tools.daemon).toStdString());
}

void Tunnel::waitForAdapter(const Tools &tools)
{
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        bool socketReady = false;
        for (const QString &dir : kControlSocketDirs)
            socketReady = socketReady || QFileInfo::exists(controlSocket(dir));
        if (adapterExists() && socketReady)
            return;
        // Also the pause between looks: short, as the adapter usually
        // appears within a few milliseconds and the tunnel's set-up waits.
        if (m_daemon->waitForFinished(2))
            throw HelperError(QStringLiteral("%1 ended before the adapter was up").arg(tools.daemon).toStdString());
    }
    throw HelperError(QStringLiteral("%1 did not create the adapter %2").arg(tools.daemon, kAdapterName).toStdString());
}

QString Tunnel::applyDns(const TunnelConfig &config)
{
    if (config.dns.isEmpty())
        return {};
    const QString servers = joinAddresses(config.dns, QStringLiteral(", "));
    if (m_options.dns == DnsMode::Report) {
        const QString text = QStringLiteral("DNS would be set to %1 (report mode, not applied)").arg(servers);
        qInfo().noquote() << text;
        return text;
    }
    // Whatever the resolver manager does, queries may leave only through the
    // tunnel or to its servers: without a manager, or with one that refuses,
    // the system's resolver stays the network's; systemd-resolved sends names
    // under another link's search domain to that link's servers.
    m_dnsGuard = config.dns;
    ResolverManager manager = ResolverManager::None;
    if (programAvailable(QStringLiteral("resolvectl")) && QFileInfo::exists(QStringLiteral("/run/systemd/resolve")))
        manager = ResolverManager::Resolved;
    else if (programAvailable(QStringLiteral("resolvconf")))
        manager = ResolverManager::Resolvconf;
    const QList<Command> commands = dnsCommands(config, manager);
    if (commands.isEmpty()) {
        const QString text =
            QStringLiteral("no resolver manager found: DNS queries leave only through the tunnel (wanted %1)").arg(servers);
        qWarning().noquote() << text;
        return text;
    }
    m_dnsViaResolvconf = manager == ResolverManager::Resolvconf;
    for (const Command &command : commands) {
        const ProcessResult result = m_runner.run(command);
        if (!result.ok()) {
            const QString text = QStringLiteral("DNS not set: %1; DNS queries leave only through the tunnel")
                                     .arg(result.failureText(command));
            qWarning().noquote() << text;
            return text;
        }
    }
    return QStringLiteral("DNS set to %1").arg(servers);
}

void Tunnel::teardown()
{
    m_watch.stop();
    if (m_dnsViaResolvconf) {
        m_runner.run({QStringLiteral("resolvconf"), {QStringLiteral("-d"), kAdapterName, QStringLiteral("-f")}});
        m_dnsViaResolvconf = false;
    }
    removeLeftovers();
    stopDaemon();
    // The firewall lets nothing out for a tunnel that is gone: after a stop
    // or a loss any caller could start one to an endpoint of its choosing.
    const bool hadTunnel = m_transport || !m_allowedIps.isEmpty() || m_dnsGuard;
    m_transport.reset();
    m_allowedIps.clear();
    m_dnsGuard.reset();
    if (hadTunnel)
        emit firewallInputsChanged();
}

void Tunnel::removeLeftovers()
{
    QList<NetChange> changes = cleanupChanges(m_routing.rules(false) + m_routing.rules(true));
    if (adapterExists())
        changes.append(NetChange::deleteLink(kAdapterName));
    // Every change is tried: one that fails is no reason to keep the others.
    for (const QString &failure : m_routing.apply(changes))
        qWarning().noquote() << "clean-up:" << failure;
    restoreSrcValidMark();
}

void Tunnel::setSrcValidMark()
{
    // Marked reply packets must pass the reverse-path check. The setting is
    // system-wide, so the value found is recorded first and put back at
    // teardown, or at the next start after the helper was killed.
    QFile current(kSrcValidMark);
    if (!current.open(QIODevice::ReadOnly))
        return;
    const QByteArray previous = current.readAll().trimmed();
    if (previous == "1")
        return;
    QSaveFile record(m_options.srcValidMarkRecord);
    if (!record.open(QIODevice::WriteOnly) || record.write(previous + '\n') < 0 || !record.commit())
        qWarning().noquote() << "cannot record src_valid_mark in" << m_options.srcValidMarkRecord
                             << "- it stays 1 if the helper is killed while connected";
    QFile sysctl(kSrcValidMark);
    if (sysctl.open(QIODevice::WriteOnly))
        sysctl.write("1\n");
}

void Tunnel::restoreSrcValidMark()
{
    QFile record(m_options.srcValidMarkRecord);
    if (!record.open(QIODevice::ReadOnly))
        return;
    const QByteArray previous = record.readAll().trimmed();
    record.remove();
    // Only the kernel's own values go back: 0, 1 or 2.
    static const QList<QByteArray> kValues {"0", "1", "2"};
    if (!kValues.contains(previous))
        return;
    QFile sysctl(kSrcValidMark);
    if (sysctl.open(QIODevice::WriteOnly))
        sysctl.write(previous + '\n');
}

void Tunnel::stopDaemon()
{
    if (!m_daemon)
        return;
    QProcess *daemon = m_daemon;
    m_daemon = nullptr; // its exit is expected from now on
    if (daemon->state() != QProcess::NotRunning) {
        // Deleting the adapter ends the daemon; terminate it if it lingers.
        if (!daemon->waitForFinished(2000)) {
            daemon->terminate();
            if (!daemon->waitForFinished(2000)) {
                daemon->kill();
                daemon->waitForFinished(1000);
            }
        }
    }
    daemon->deleteLater();
}

void Tunnel::stop()
{
    if (m_stage == QLatin1String("disconnected") && !m_daemon && !adapterExists())
        return;
    setStage(QStringLiteral("disconnecting"));
    teardown();
    setStage(QStringLiteral("disconnected"));
}

void Tunnel::lost(const QString &reason)
{
    qWarning().noquote() << "tunnel lost:" << reason;
    teardown();
    setStage(QStringLiteral("disconnected"), reason);
}

void Tunnel::checkAdapter()
{
    if (m_stage != QLatin1String("connected"))
        return;
    if (!adapterExists())
        lost(QStringLiteral("adapter %1 disappeared").arg(kAdapterName));
    else if (!m_daemon || m_daemon->state() == QProcess::NotRunning)
        lost(QStringLiteral("the tunnel daemon is gone"));
}

} // namespace talvik::helper
