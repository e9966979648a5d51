#pragma once

#include "routing.h"
#include "tunnel_config.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace talvik::helper {

inline const QString kAdapterName = QStringLiteral("Talvik0");

// The firewall mark of the tunnel's own encrypted packets and the routing
// table of the tunnel's networks: packets without the mark are routed by the
// tunnel table, marked ones (the transport) by the main table.
inline constexpr std::uint32_t kFwMark = 0x5456;
inline constexpr std::uint32_t kRouteTable = 21590;
inline constexpr int kTunnelRulePriority = 21590;
// The priority of the rule that earlier versions put before the tunnel's;
// still removed when left over.
inline constexpr int kLegacyRulePriority = 21589;

// One program run: an argument list for execve, never a shell line, and the
// bytes written to its standard input.
struct Command {
    Command() = default;
    Command(QString program, QStringList arguments, QByteArray input = {}, bool secretInput = false)
        : program(std::move(program)), arguments(std::move(arguments)), input(std::move(input)),
          secretInput(secretInput)
    {
    }

    QString program;
    QStringList arguments;
    QByteArray input;
    // The input holds a secret: it is never logged.
    bool secretInput = false;

    bool operator==(const Command &) const = default;
};

struct Tools {
    QString daemon = QStringLiteral("wireguard-go");
    QString wg = QStringLiteral("wg");
    // With the obfuscating tools the obfuscation values are kept.
    bool obfuscating = false;
};

// The text for "wg setconf": keys, peer and firewall mark. Holds the private
// key; it is passed through a pipe only.
QByteArray setconfText(const TunnelConfig &config, bool withObfuscation);

// The "wg setconf" run that gives the adapter its keys and peer, after the
// daemon has created it.
Command setconfCommand(const TunnelConfig &config, const Tools &tools);

// What gives the adapter its addresses, MTU and link and fills the tunnel
// table: a route per allowed network, and a "throw" route for each directly
// connected network and for the endpoint, so that only these fall through
// to the main table. Any other route of the main table, however specific,
// never competes with the tunnel's.
QList<NetChange> adapterChanges(const TunnelConfig &config, const QList<Cidr> &connected);

// The policy rule for each address family in use: packets without the
// tunnel's mark look up the tunnel table. Added only once the table is full.
QList<NetChange> ruleChanges(const TunnelConfig &config);

// Removes, per family, every policy rule of the helper among the listed
// ones (of both families) and flushes the tunnel table. Rules left by a
// helper that was killed are removed the same way.
QList<NetChange> cleanupChanges(const QList<PolicyRule> &rules);

// How the system's resolver is configured.
enum class ResolverManager {
    Resolved,   // systemd-resolved, through resolvectl
    Resolvconf, // a resolvconf program
    None,
};

// The runs that make the tunnel's DNS servers the resolvers for every name:
// under systemd-resolved the adapter gets them with the routing domain "~."
// and is made a default route for DNS; resolvconf gets them for the adapter,
// exclusive and first. Empty without DNS servers or a manager.
QList<Command> dnsCommands(const TunnelConfig &config, ResolverManager manager);

// Whether a family (IPv6 or not) has any allowed network, so its rules exist.
bool routesFamily(const TunnelConfig &config, bool v6);

} // namespace talvik::helper
