#pragma once

#include "platform/tunnel_plugin.h"

#include <QProcessEnvironment>
#include <QTimer>

#include <chrono>

namespace talvik {

class ProcessRunner;
struct ProcessResult;

// The tunnel plug-in on Windows. The tunnel tool installs the tunnel service
// of the adapter Talvik0 from a configuration file (and starts it), and
// removes it again; the service manager (`sc query`) tells its stage. While a
// tunnel is up its stage is polled, and every change goes out as a stage
// event, so a service that stops by itself is reported as a lost tunnel.
//
// The configuration holds the private key: it is written to a directory
// under the program-data directory that only SYSTEM and the administrators
// can read (installing a service needs an elevated client anyway), and it is
// removed when the tunnel is stopped.
//
// Plain Qt on top of the process runner, so it is built and tested on every
// platform; only Windows wires it in.
class ServiceTunnelPlugin final : public TunnelPlugin {
    Q_OBJECT
public:
    struct Paths {
        QString tool; // the tunnel tool's executable
        QString configDirectory; // where the configuration file lives while a tunnel runs
    };
    // The tool in the program-files directory and the configuration under
    // the program-data directory, from the environment's ProgramFiles and
    // ProgramData.
    static Paths defaultPaths(const QProcessEnvironment &environment);
    // The Windows service the tool makes for the adapter.
    static QString serviceName();
    // The stage code for the output of `sc query`: a service that is not
    // installed (or output that cannot be read) is "disconnected".
    static QString stageOfServiceQuery(const ProcessResult &result);

    ServiceTunnelPlugin(ProcessRunner &runner, Paths paths, QObject *parent = nullptr);

    QCoro::Task<std::optional<QString>> request(QString method, QMap<QString, QString> arguments) override;

    void setPollInterval(std::chrono::milliseconds interval) { m_poll.setInterval(interval); }

private:
    QCoro::Task<> initialize();
    QCoro::Task<> start(QString config);
    QCoro::Task<> stop();
    QCoro::Task<QString> queryStage();
    QCoro::Task<> poll();
    QCoro::Task<ProcessResult> runHidden(QString program, QStringList arguments);
    QCoro::Task<> removeService();
    QString configFile() const;

    ProcessRunner &m_runner;
    Paths m_paths;
    QTimer m_poll;
    bool m_pollRunning = false;
    QString m_lastStage;
};

} // namespace talvik
