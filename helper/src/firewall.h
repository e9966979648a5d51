#pragma once

#include "process_runner.h"
#include "routing.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace talvik::helper {

class Tunnel;

// The service's addresses from the deployment (helper.conf), which the owner
// of the rules may reach under the kill switch to ask for another node.
struct BackendAccess {
    QList<IpAddress> addresses; // TCP 443
    QList<IpAddress> resolvers; // UDP and TCP 53
};

inline constexpr qsizetype kMaxExclusions = 1024;

// "a,b,c" into rule names; empty text is no rule. Throws HelperError for an
// unknown name.
QSet<QString> parseRuleNames(const QString &text);
// "10.0.0.0/8, fd00::/8" into networks (host bits cleared); empty text is
// none. Throws HelperError for a malformed entry, a /0 or more than
// kMaxExclusions entries. Messages never repeat the caller's text.
QList<Cidr> parseExclusions(const QString &text);

// The exclusions that routing sends outside a tunnel carrying `allowedIps`:
// those that share no address with any allowed network.
QList<Cidr> outsideTunnel(const QList<Cidr> &exclusions, const QList<Cidr> &allowedIps);

// The client's named firewall rules as one nftables table, together with
// what the running tunnel needs let out (its transport, its DNS guard).
// Every change renders the whole table in a fixed order and loads it in one
// transaction; a table that would not change is not loaded again.
class Firewall : public QObject {
    Q_OBJECT
public:
    Firewall(ProcessRunner &runner, RoutingControl &routing, const Tunnel &tunnel, BackendAccess backend = {},
             QObject *parent = nullptr);

    // Reads the rules left in force by an earlier run and renders them again
    // for the present: a tunnel's exceptions of that run go, as do the
    // exclusions and the owner, which the client sets again.
    void load();
    // Puts exactly these rules in force, for the user `caller`, with these
    // split-tunnelling exclusions; returns the detail of the answer (which
    // exclusions were dropped). Throws HelperError when nft refuses the
    // table; nothing changes then.
    QString set(const QSet<QString> &names, const QList<Cidr> &exclusions, uint caller);

    QSet<QString> active() const { return m_active; }
    // The caller of the last set that put rules in force.
    std::optional<uint> owner() const { return m_owner; }

private:
    // Loads the table for this state unless it is the one in force; throws
    // HelperError.
    void apply(const QSet<QString> &active, const QList<Cidr> &exclusions, std::optional<uint> owner);
    // After a tunnel came up or went down; failures are logged.
    void refresh();

    ProcessRunner &m_runner;
    RoutingControl &m_routing;
    const Tunnel &m_tunnel;
    BackendAccess m_backend;
    QSet<QString> m_active;
    QList<Cidr> m_exclusions;
    std::optional<uint> m_owner;
    // The script in force; empty when unknown.
    QString m_script;
};

} // namespace talvik::helper
