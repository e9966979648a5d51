#pragma once

#include "net_commands.h"
#include "process_runner.h"
#include "routing.h"
#include "tunnel_config.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <stdexcept>

class QProcess;

namespace talvik::helper {

// A request that failed; the message goes back to the caller as it is.
class HelperError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class DnsMode {
    Auto,   // use resolvectl or resolvconf when present; port 53 leaves only through the tunnel
    Report, // never change DNS, only report what would be set (tests)
};

struct TunnelOptions {
    Tools plainTools;
    Tools obfuscatingTools {QStringLiteral("amneziawg-go"), QStringLiteral("awg"), true};
    DnsMode dns = DnsMode::Auto;
    // The file that keeps the value of the system-wide src_valid_mark setting
    // the tunnel replaced, so that a helper killed while connected still puts
    // it back at its next start. Lives beside the helper's socket.
    QString srcValidMarkRecord;
};

// The one tunnel of the machine on the adapter Talvik0: runs the userspace
// daemon as a child, configures keys (through the daemon's tool), addresses
// and routing (through the kernel's routing socket), and reports its
// stage. A lost daemon or adapter is noticed and reported as "disconnected".
class Tunnel : public QObject {
    Q_OBJECT
public:
    Tunnel(ProcessRunner &runner, RoutingControl &routing, TunnelOptions options, QObject *parent = nullptr);
    ~Tunnel() override;

    // Brings the tunnel up; returns the detail text of the answer. Throws
    // HelperError (and reports "no_connection") when it cannot.
    QString start(const QString &configText);
    void stop();
    // Removes an adapter, policy rules and routes left by a helper that did
    // not end cleanly (killed, out of memory), and puts back the system-wide
    // setting it replaced; nothing else is touched.
    void removeLeftovers();

    QString stage() const { return m_stage; }
    // What came with the current stage: dropped obfuscation, DNS, a failure.
    QString stageDetail() const { return m_detail; }
    // What the firewall lets out besides the client's rules, while a tunnel
    // runs: its endpoint, the networks it carries, and its DNS servers when
    // port 53 may leave only through it. All empty without a tunnel.
    std::optional<Endpoint> transport() const { return m_transport; }
    QList<Cidr> allowedIps() const { return m_allowedIps; }
    std::optional<QList<IpAddress>> dnsGuard() const { return m_dnsGuard; }

    // "RX TX" from the adapter's kernel counters, "0 0" without an adapter.
    static QString statistics();

signals:
    void stageChanged(const QString &code, const QString &detail);
    // transport(), allowedIps() or dnsGuard() changed: a tunnel came up or
    // went down. Emitted before the stage that follows.
    void firewallInputsChanged();

private:
    void setStage(const QString &code, const QString &detail = {});
    // Throws HelperError with the first failure.
    void applyOrThrow(const QString &what, const QList<NetChange> &changes);
    void startDaemon(const Tools &tools);
    void waitForAdapter(const Tools &tools);
    QString applyDns(const TunnelConfig &config);
    void teardown();
    void setSrcValidMark();
    void restoreSrcValidMark();
    void stopDaemon();
    void lost(const QString &reason);
    void checkAdapter();

    ProcessRunner &m_runner;
    RoutingControl &m_routing;
    TunnelOptions m_options;
    QString m_stage = QStringLiteral("disconnected");
    QString m_detail;
    std::optional<Endpoint> m_transport;
    QList<Cidr> m_allowedIps;
    std::optional<QList<IpAddress>> m_dnsGuard;
    QProcess *m_daemon = nullptr;
    bool m_dnsViaResolvconf = false;
    bool m_starting = false;
    QTimer m_watch;
};

bool adapterExists();

} // namespace talvik::helper
