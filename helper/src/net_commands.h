#pragma once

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
inline constexpr int kRouteTable = 21590;
// Rule priorities: first the main table without its default routes (local
// networks stay reachable), then the tunnel table for everything unmarked.
inline constexpr int kSuppressRulePriority = 21589;
inline constexpr int kTunnelRulePriority = 21590;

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
    QString ip = QStringLiteral("ip");
    // With the obfuscating tools the obfuscation values are kept.
    bool obfuscating = false;
};

// The text for "wg setconf": keys, peer and firewall mark. Holds the private
// key; it is passed through a pipe only.
QByteArray setconfText(const TunnelConfig &config, bool withObfuscation);

// Everything after the daemon has created the adapter: keys and peer,
// addresses, MTU and link up, routes of the allowed networks in the tunnel
// table and the policy rules for each address family in use.
QList<Command> upCommands(const TunnelConfig &config, const Tools &tools);

// Undoes the routing and removes the adapter; each step may fail harmlessly
// when its object is already gone.
QList<Command> downCommands(const Tools &tools);

// Whether a family (IPv6 or not) has any allowed network, so its rules exist.
bool routesFamily(const TunnelConfig &config, bool v6);

} // namespace talvik::helper
