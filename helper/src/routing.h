#pragma once

#include "ip_address.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace talvik::helper {

// A policy routing rule: "[not] fwmark MARK table TABLE priority PRIORITY".
struct PolicyRule {
    bool v6 = false;
    int priority = 0;
    std::uint32_t table = 0;
    std::optional<std::uint32_t> fwmark;
    // The rule matches packets without the mark.
    bool invert = false;

    bool operator==(const PolicyRule &) const = default;
};

inline constexpr std::uint32_t kMainTable = 254;

// A route of the main table that the kernel made for an address of a link.
struct KernelRoute {
    Cidr destination;
    QString device;

    bool operator==(const KernelRoute &) const = default;
};

// One change of the kernel's routing state, sent as one request.
struct NetChange {
    enum class Kind {
        AddAddress, // network: the address with its prefix, on device
        SetLinkUp, // device up with mtu
        AddRoute, // network through device, in table
        AddThrowRoute, // network leaves table: the lookup goes on with the next rule
        AddRule, // rule
        DeleteRule, // the first rule of rule.v6 with rule.priority and rule.table
        FlushTable, // every route of family v6 in table
        DeleteLink, // device
    };

    Kind kind = Kind::AddAddress;
    Cidr network;
    QString device;
    int mtu = 0;
    std::uint32_t table = 0;
    bool v6 = false;
    PolicyRule rule;

    static NetChange addAddress(const Cidr &address, const QString &device);
    static NetChange setLinkUp(const QString &device, int mtu);
    static NetChange addRoute(const Cidr &network, const QString &device, std::uint32_t table);
    static NetChange addThrowRoute(const Cidr &network, std::uint32_t table);
    static NetChange addRule(const PolicyRule &rule);
    static NetChange deleteRule(const PolicyRule &rule);
    static NetChange flushTable(bool v6, std::uint32_t table);
    static NetChange deleteLink(const QString &device);

    // What the change does, in the words of the "ip" tool ("route add
    // 10.8.0.0/16 dev Talvik0 table 21590"); for tests and debugging.
    QString toString() const;
    // What kind of change failed ("route add"), without the caller's
    // addresses: error answers go back to the caller.
    QString operation() const;

    bool operator==(const NetChange &) const = default;
};

// The kernel's routing as the helper reads and changes it. The real one
// speaks rtnetlink; tests record what it is asked to do.
class RoutingControl {
public:
    virtual ~RoutingControl() = default;

    // The policy rules of one family. Empty when they cannot be read.
    virtual QList<PolicyRule> rules(bool v6) = 0;
    // The routes of the main table made by the kernel, of one family.
    virtual QList<KernelRoute> kernelRoutes(bool v6) = 0;
    // Sends the changes in one batch, in order; the kernel applies each
    // one even when an earlier one failed. Returns one text per failed
    // change ("route add failed: File exists"), empty when all succeeded.
    virtual QStringList apply(const QList<NetChange> &changes) = 0;
};

} // namespace talvik::helper
