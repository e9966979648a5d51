#pragma once

#include "platform/tunnel_plugin.h"

#include <QTimer>

#include <chrono>

namespace talvik {

class FolderSecurity;
class ProcessRunner;
struct ProcessResult;

// The tunnel plug-in on Windows. The tunnel tool installs the tunnel service
// of the adapter Talvik0 from a configuration file (and starts it), and
// removes it again; the service manager (`sc query`) tells its stage. While a
// tunnel is up its stage is polled, and every change goes out as a stage
// event, so a service that stops by itself is reported as a lost tunnel.
//
// The configuration holds the private key: it is written to the tunnel
// folder inside the protected data folder (see protected_folder.h), both made
// safe before every use, and it is removed when the tunnel is stopped.
// Installing a service needs an elevated client anyway.
//
// Plain Qt on top of the process runner, so it is built and tested on every
// platform; only Windows wires it in.
class ServiceTunnelPlugin final : public TunnelPlugin {
    Q_OBJECT
public:
    struct Paths {
        QString tool; // the tunnel tool's executable
        QString serviceControl; // the service manager's tool, sc.exe
        QString dataFolder; // the protected data folder; the tunnel folder is inside
    };
    // The Windows service the tool makes for the adapter.
    static QString serviceName();
    // The stage code for the output of `sc query`: a service that is not
    // installed (or output that cannot be read) is "disconnected".
    static QString stageOfServiceQuery(const ProcessResult &result);

    ServiceTunnelPlugin(ProcessRunner &runner, FolderSecurity &security, Paths paths, QObject *parent = nullptr);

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
    QString configFolder() const;
    QString configFile() const;

    ProcessRunner &m_runner;
    FolderSecurity &m_security;
    Paths m_paths;
    QTimer m_poll;
    bool m_pollRunning = false;
    QString m_lastStage;
};

} // namespace talvik
