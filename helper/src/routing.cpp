/*
 * Builds descriptions of single routing changes and puts them into words; nothing here touches the
 * kernel. Each factory sets the kind and the fields that kind uses and leaves the others at their
 * defaults, so changes built from the same values compare equal. The two text methods switch on
 * the kind and read just those fields, so a new kind needs a factory and a case in both.
 */
#include "routing.h"

namespace talvik::helper {

namespace {

// Rules and flushes need this prefix because their text holds no network address that would show
// the family.
QString family(bool v6)
{
    return v6 ? QStringLiteral("-6") : QStringLiteral("-4");
}

QString tableName(std::uint32_t table)
{
    return table == kMainTable ? QStringLiteral("main") : QString::number(table);
}

} // namespace

NetChange NetChange::addAddress(const Cidr &address, const QString &device)
{
    NetChange change;
    change.kind = Kind::AddAddress;
    change.network = address;
    change.device = device;
    return change;
}

NetChange NetChange::setLinkUp(const QString &device, int mtu)
{
    NetChange change;
    change.kind = Kind::SetLinkUp;
    change.device = device;
    change.mtu = mtu;
    return change;
}

NetChange NetChange::addRoute(const Cidr &network, const QString &device, std::uint32_t table)
{
    NetChange change;
    change.kind = Kind::AddRoute;
    change.network = network;
    change.device = device;
    change.table = table;
    return change;
}

NetChange NetChange::addThrowRoute(const Cidr &network, std::uint32_t table)
{
    NetChange change;
    change.kind = Kind::AddThrowRoute;
    change.network = network;
    change.table = table;
    return change;
}

// The family travels inside the rule; the change's own v6 stays false and is set only by
// flushTable.
NetChange NetChange::addRule(const PolicyRule &rule)
{
    NetChange change;
    change.kind = Kind::AddRule;
    change.rule = rule;
    return change;
}

NetChange NetChange::deleteRule(const PolicyRule &rule)
{
    NetChange change;
    change.kind = Kind::DeleteRule;
    // Mark and inversion are dropped because a deletion is matched by family, priority and table.
    // Deletions of two rules that differ only in their mark therefore compare equal.
    change.rule = {rule.v6, rule.priority, rule.table, std::nullopt, false};
    return change;
}

NetChange NetChange::flushTable(bool v6, std::uint32_t table)
{
    NetChange change;
    change.kind = Kind::FlushTable;
    change.v6 = v6;
    change.table = table;
    return change;
}

NetChange NetChange::deleteLink(const QString &device)
{
    NetChange change;
    change.kind = Kind::DeleteLink;
    change.device = device;
    return change;
}

QString NetChange::toString() const
{
    switch (kind) {
    case Kind::AddAddress:
        return QStringLiteral("address add %1 dev %2").arg(network.toString(), device);
    case Kind::SetLinkUp:
        return QStringLiteral("link set dev %1 mtu %2 up").arg(device).arg(mtu);
    case Kind::AddRoute:
        // Passing the strings in one arg() call fills all places in a single pass, so a percent
        // sign in a device name is not taken for a place marker.
        return QStringLiteral("route add %1 dev %2 table %3")
            .arg(network.toString(), device, tableName(table));
    case Kind::AddThrowRoute:
        return QStringLiteral("route add throw %1 table %2").arg(network.toString(), tableName(table));
    case Kind::AddRule: {
        QString text = QStringLiteral("%1 rule add").arg(family(rule.v6));
        // An inverted IPv4 rule with mark 255, table 21590 and priority 100 reads "-4 rule add not
        // fwmark 0xff table 21590 priority 100". Without a mark the inversion is not shown.
        if (rule.fwmark)
            text += QStringLiteral("%1 fwmark 0x%2")
                        .arg(rule.invert ? QStringLiteral(" not") : QString())
                        .arg(*rule.fwmark, 0, 16);
        return text + QStringLiteral(" table %1 priority %2").arg(tableName(rule.table)).arg(rule.priority);
    }
    case Kind::DeleteRule:
        return QStringLiteral("%1 rule del priority %2 table %3")
            .arg(family(rule.v6))
            .arg(rule.priority)
            .arg(tableName(rule.table));
    case Kind::FlushTable:
        return QStringLiteral("%1 route flush table %2").arg(family(v6), tableName(table));
    case Kind::DeleteLink:
        return QStringLiteral("link del dev %1").arg(device);
    }
    // Reached only when kind holds no listed value. Having no default label lets compilers warn
    // about an unhandled kind.
    return {};
}

// Devices, tables, marks and priorities are left out too; only rules and flushes keep their
// family, as in "-6 rule add".
QString NetChange::operation() const
{
    switch (kind) {
    case Kind::AddAddress:
        return QStringLiteral("address add");
    case Kind::SetLinkUp:
        return QStringLiteral("link set");
    case Kind::AddRoute:
        return QStringLiteral("route add");
    case Kind::AddThrowRoute:
        return QStringLiteral("route add throw");
    case Kind::AddRule:
        return QStringLiteral("%1 rule add").arg(family(rule.v6));
    case Kind::DeleteRule:
        return QStringLiteral("%1 rule del").arg(family(rule.v6));
    case Kind::FlushTable:
        return QStringLiteral("%1 route flush").arg(family(v6));
    case Kind::DeleteLink:
        return QStringLiteral("link del");
    }
    return {};
}

} // namespace talvik::helper
