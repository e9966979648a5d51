#pragma once

#include "process_runner.h"
#include "routing.h"
#include "tunnel_config.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace talvik::helper {

// The client's named firewall rules as one nftables table. Adding or
// deleting a name re-renders the whole table in a fixed order, so the
// result does not depend on the order of the calls; deleting a name that is
// not in force changes nothing.
class Firewall {
public:
    using TransportSource = std::function<std::optional<Endpoint>()>;

    Firewall(ProcessRunner &runner, RoutingControl &routing, TransportSource transport);

    // Reads the rules already in force (left by an earlier run).
    void load();
    // Throw HelperError for an unknown name or when nft refuses the table.
    void add(const QString &name);
    void remove(const QString &name);
    // Renders the table again, e.g. for a new tunnel endpoint. No-op when
    // no rule is in force.
    void refresh();

    QSet<QString> active() const { return m_active; }

private:
    void apply(const QSet<QString> &active);

    ProcessRunner &m_runner;
    RoutingControl &m_routing;
    TransportSource m_transport;
    QSet<QString> m_active;
};

} // namespace talvik::helper
