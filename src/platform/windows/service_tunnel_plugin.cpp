/*
 * Runs the tunnel as a Windows service by calling two command-line tools, and follows its stage
 * with a timer. request picks the operation by name. start expects the folder that initialize
 * prepares; it replaces any old service, writes the configuration, installs the service and begins
 * polling. Each poll compares the queried stage with m_lastStage and emits only a difference.
 * start, stop and poll check a QPointer after each wait, because the object may be destroyed while
 * a tool runs.
 */
#include "platform/windows/service_tunnel_plugin.h"

#include "platform/process_runner.h"
#include "platform/windows/protected_folder.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>

namespace talvik {

namespace {

const QString kAdapterName = QStringLiteral("Talvik0");
const QString kConnected = QStringLiteral("connected");
const QString kConnecting = QStringLiteral("connecting");
const QString kDisconnecting = QStringLiteral("disconnecting");
const QString kDisconnected = QStringLiteral("disconnected");

[[noreturn]] void fail(const QString &message)
{
    throw TunnelPluginError(message.toStdString());
}

QString outputText(const ProcessResult &result)
{
    // Error output comes first, so the reason leads the message when a tool writes to both
    // streams.
    return QString::fromLocal8Bit(result.standardError + result.standardOutput).trimmed();
}

} // namespace

QString ServiceTunnelPlugin::serviceName()
{
    // Gives "AmneziaWGTunnel$Talvik0". The part after the dollar sign must equal the base name of
    // configFile and the name removeService passes, so all three are built from kAdapterName.
    return QStringLiteral("AmneziaWGTunnel$") + kAdapterName;
}

QString ServiceTunnelPlugin::stageOfServiceQuery(const ProcessResult &result)
{
    // The state's number and name are the same in every display language;
    // the labels around them are not.
    static const QRegularExpression state(QStringLiteral(
        "\\b[1-7]\\s+(STOPPED|START_PENDING|STOP_PENDING|RUNNING|CONTINUE_PENDING|PAUSE_PENDING|PAUSED)\\b"));
    // From "STATE : 4 RUNNING" the match captures RUNNING, which becomes "connected"; "3
    // STOP_PENDING" becomes "disconnecting".
    const QRegularExpressionMatch match = state.match(QString::fromLocal8Bit(result.standardOutput));
    if (!result.started || result.exitCode != 0 || !match.hasMatch())
        return kDisconnected;
    const QString name = match.captured(1);
    if (name == QLatin1String("RUNNING"))
        return kConnected;
    if (name == QLatin1String("START_PENDING") || name == QLatin1String("CONTINUE_PENDING"))
        return kConnecting;
    if (name == QLatin1String("STOP_PENDING") || name == QLatin1String("PAUSE_PENDING"))
        return kDisconnecting;
    // STOPPED and PAUSED end here.
    return kDisconnected;
}

ServiceTunnelPlugin::ServiceTunnelPlugin(ProcessRunner &runner, FolderSecurity &security, Paths paths,
                                         QObject *parent)
    : TunnelPlugin(parent)
    , m_runner(runner)
    , m_security(security)
    , m_paths(std::move(paths))
{
    m_poll.setInterval(std::chrono::seconds(1));
    // The timer does not wait for poll to finish, so ticks can overlap a running query;
    // m_pollRunning makes such a tick return at once.
    connect(&m_poll, &QTimer::timeout, this, [this] { QCoro::connect(poll(), this, [] {}); });
}

QString ServiceTunnelPlugin::configFolder() const
{
    return QDir::toNativeSeparators(QDir(m_paths.dataFolder).filePath(QStringLiteral("tunnel")));
}

QString ServiceTunnelPlugin::configFile() const
{
    // The tool names the tunnel, and so the service, after the file.
    return QDir::toNativeSeparators(QDir(configFolder()).filePath(kAdapterName + QStringLiteral(".conf")));
}

QCoro::Task<std::optional<QString>> ServiceTunnelPlugin::request(QString method,
                                                                 QMap<QString, QString> arguments)
{
    if (method == QLatin1String("initialize")) {
        co_await initialize();
    } else if (method == QLatin1String("start")) {
        co_await start(arguments.value(QStringLiteral("wgQuickConfig")));
    } else if (method == QLatin1String("stop")) {
        co_await stop();
    } else if (method == QLatin1String("stage")) {
        const QString stage = co_await queryStage();
        co_return stage;
    } else {
        fail(QStringLiteral("unknown tunnel request %1").arg(method));
    }
    // Only "stage" answers with a value; the other known requests report success by finishing
    // without an exception.
    co_return std::nullopt;
}

QCoro::Task<ProcessResult> ServiceTunnelPlugin::runHidden(QString program, QStringList arguments)
{
    ProcessOptions options;
    options.hiddenWindow = true;
    const ProcessResult result = co_await m_runner.run(std::move(program), std::move(arguments), options);
    co_return result;
}

QCoro::Task<> ServiceTunnelPlugin::initialize()
{
    try {
        // The data folder goes first: the tunnel folder lies inside it, and a folder cannot be
        // created before its parent exists.
        protected_folder::prepare(m_security, m_paths.dataFolder);
        protected_folder::prepare(m_security, configFolder());
    } catch (const ProtectedFolderError &error) {
        fail(QString::fromStdString(error.what()));
    }
    co_return;
}

QCoro::Task<> ServiceTunnelPlugin::removeService()
{
    const QString program = m_paths.tool;
    const QStringList arguments {QStringLiteral("/uninstalltunnelservice"), kAdapterName};
    const ProcessResult result = co_await runHidden(program, arguments);
    // Only a tool that could not be run is an error. The exit code is left alone, so removing a
    // service that is not installed passes.
    if (!result.started)
        fail(QStringLiteral("cannot run %1").arg(m_paths.tool));
}

QCoro::Task<> ServiceTunnelPlugin::start(QString config)
{
    QPointer<ServiceTunnelPlugin> self(this);
    // Polling has to end before the old service goes, or a tick during the replacement could
    // report "disconnected" and delete the configuration file.
    m_poll.stop();
    // A tunnel service left installed (a switch of node, a crashed client) is
    // replaced; its absence is no failure.
    co_await removeService();
    if (!self)
        fail(QStringLiteral("the tunnel plug-in was closed"));

    // QSaveFile writes to a temporary file and renames it on commit, so the tool never finds a
    // half-written configuration under the final name.
    QSaveFile file(configFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0 || !file.commit())
        fail(QStringLiteral("cannot write %1").arg(configFile()));

    const QString program = m_paths.tool;
    const QStringList arguments {QStringLiteral("/installtunnelservice"), configFile()};
    const ProcessResult result = co_await runHidden(program, arguments);
    if (!self)
        fail(QStringLiteral("the tunnel plug-in was closed"));
    if (!result.started || result.exitCode != 0) {
        // Without a running service nothing needs the file, and it would leave the private key on
        // disk.
        QFile::remove(configFile());
        fail(QStringLiteral("the tunnel service did not start: %1").arg(outputText(result)));
    }
    // Set without emitting an event, so a first poll that still sees START_PENDING stays silent
    // and the next different stage is the first one reported.
    m_lastStage = kConnecting;
    m_poll.start();
}

QCoro::Task<> ServiceTunnelPlugin::stop()
{
    QPointer<ServiceTunnelPlugin> self(this);
    // Our own stop is no lost tunnel: polling ends first.
    m_poll.stop();
    m_lastStage.clear();
    co_await removeService();
    if (!self)
        co_return;
    // Deleted only after the service that was installed from it has been removed.
    QFile::remove(configFile());
}

QCoro::Task<QString> ServiceTunnelPlugin::queryStage()
{
    const QString program = m_paths.serviceControl;
    const QStringList arguments {QStringLiteral("query"), serviceName()};
    const ProcessResult result = co_await runHidden(program, arguments);
    co_return stageOfServiceQuery(result);
}

QCoro::Task<> ServiceTunnelPlugin::poll()
{
    // A slow `sc` must not pile up queries.
    if (m_pollRunning)
        co_return;
    QPointer<ServiceTunnelPlugin> self(this);
    m_pollRunning = true;
    const QString stage = co_await queryStage();
    if (!self)
        co_return;
    // Cleared before the early return below; otherwise one unchanged stage would block every later
    // poll.
    m_pollRunning = false;
    // Stopped meanwhile by our own stop or a new start.
    if (!m_poll.isActive() || stage == m_lastStage)
        co_return;
    m_lastStage = stage;
    if (stage == kDisconnected) {
        // The service ended by itself: the tunnel is lost.
        m_poll.stop();
        QFile::remove(configFile());
    }
    // Emitted last, when m_lastStage, the timer and the file are settled. A receiver may therefore
    // send a new request or delete this object, as no member is used afterwards.
    emit stageEvent(stage);
}

} // namespace talvik
