#pragma once

#include "firewall.h"
#include "tunnel.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace talvik::helper {

class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HelperOptions {
    QString socketPath = QStringLiteral("/run/talvik/helper.sock");
    QString configPath = QStringLiteral("/etc/talvik/helper.conf");
    // Root is always served; the installing user is added by configuration.
    QSet<uint> allowedUids {0};
    // Every member of this group is served too, as the group stands when
    // they connect.
    std::optional<uint> allowedGroup;
    // The socket's group (mode 0660); without it the allowed group, else the
    // primary group of a single allowed user. The socket itself is always owned by root.
    std::optional<uint> socketGroup;
    DnsMode dns = DnsMode::Auto;
    // The service's API addresses and resolvers from the deployment.
    BackendAccess backend;
};

// Applies the lines of the configuration file: "allow_uid = N",
// "allow_user = NAME", "allow_group = NAME|GID", "socket = PATH", "socket_group = NAME|GID",
// "dns = auto|report", "backend_address = IP", "backend_resolver = IP" (both
// repeatable); "#" starts a comment. Throws OptionsError.
void applyConfigText(const QString &text, HelperOptions &options);

// Command line: --config PATH, --socket PATH, --allow-uid N (repeatable),
// --socket-group NAME|GID, --dns auto|report. The configuration file is read
// first (a missing default file is fine), the command line wins.
HelperOptions parseCommandLine(const QStringList &arguments);

} // namespace talvik::helper
