/*
 * Turns the client's rules and exclusions, together with the state of the tunnel, into one
 * nftables script and feeds it to nft on standard input. The parse functions check the text of a
 * request and set takes their results; set, load and refresh all end in apply, which reads the
 * tunnel and the connected networks afresh each time. m_script holds the last accepted script, so
 * an unchanged state costs no nft run. load belongs before the first set, because it drops
 * exclusions and owner.
 */
#include "firewall.h"

#include "connected_networks.h"
#include "nft_ruleset.h"
#include "tunnel.h"

#include <QDebug>

#include <algorithm>

#include <unistd.h>

namespace talvik::helper {

namespace {

const QString kNft = QStringLiteral("nft");

QStringList entries(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    QStringList items = text.split(u',');
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

} // namespace

QSet<QString> parseRuleNames(const QString &text)
{
    QSet<QString> names;
    for (const QString &name : entries(text)) {
        if (!isFirewallRuleName(name))
            throw HelperError("unknown firewall rule"); // the name is the caller's text: not echoed
        names.insert(name);
    }
    return names;
}

QList<Cidr> parseExclusions(const QString &text)
{
    const QStringList items = entries(text);
    // Counts the entries as written, before duplicates are merged.
    if (items.size() > kMaxExclusions)
        throw HelperError(QStringLiteral("exclude has more than %1 entries").arg(kMaxExclusions).toStdString());
    QList<Cidr> networks;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const auto network = Cidr::parse(items.at(index));
        if (!network)
            throw HelperError(QStringLiteral("exclude entry %1 is not a network").arg(index + 1).toStdString());
        if (network->prefix == 0)
            throw HelperError(QStringLiteral("exclude entry %1 is a whole address family").arg(index + 1).toStdString());
        if (!networks.contains(network->masked()))
            networks.append(network->masked());
    }
    return networks;
}

QList<Cidr> outsideTunnel(const QList<Cidr> &exclusions, const QList<Cidr> &allowedIps)
{
    QList<Cidr> outside;
    for (const Cidr &network : exclusions) {
        const bool overlaps = std::any_of(allowedIps.cbegin(), allowedIps.cend(),
                                          [&network](const Cidr &allowed) { return allowed.overlaps(network); });
        if (!overlaps)
            outside.append(network);
    }
    return outside;
}

Firewall::Firewall(ProcessRunner &runner, RoutingControl &routing, const Tunnel &tunnel, BackendAccess backend,
                   QObject *parent)
    : QObject(parent), m_runner(runner), m_routing(routing), m_tunnel(tunnel), m_backend(std::move(backend))
{
    // The tunnel's transport, DNS guard and AllowedIPs are part of the script, so it must be
    // rendered again when they change. The tunnel is held by reference and must outlive this
    // object.
    connect(&tunnel, &Tunnel::firewallInputsChanged, this, &Firewall::refresh);
}

void Firewall::load()
{
    const ProcessResult result =
        m_runner.run({kNft, {QStringLiteral("list"), QStringLiteral("table"), kNftFamily, kNftTable}});
    // A missing table is a failure of nft and means no rule.
    if (!result.ok()) {
        // Remembered as if loaded, so that a later apply rendering this same text does not run
        // nft.
        m_script = nftScript({}, {});
        return;
    }
    const QSet<QString> active = activeRulesFromListing(QString::fromUtf8(result.output));
    if (!active.isEmpty())
        qInfo().noquote() << "firewall rules in force:" << QStringList(active.begin(), active.end()).join(u' ');
    // The table may hold the transport exception or the DNS guard of a
    // tunnel that died with the earlier run.
    try {
        apply(active, {}, std::nullopt);
    } catch (const HelperError &error) {
        // The old table is still in force, so its rules are reported as active. m_script stays as
        // it was, and the next apply tries again.
        m_active = active;
        qWarning().noquote() << "firewall rules not renewed:" << error.what();
    }
}

QString Firewall::set(const QSet<QString> &names, const QList<Cidr> &exclusions, uint caller)
{
    // Without rules nobody owns the table, whoever made the call.
    const std::optional<uint> owner = names.isEmpty() ? std::nullopt : std::optional<uint>(caller);
    apply(names, exclusions, owner);
    // Counted only after apply has succeeded: the dropped exclusions are a notice to the caller,
    // not a failure.
    const qsizetype dropped = exclusions.size() - outsideTunnel(exclusions, m_tunnel.allowedIps()).size();
    if (dropped == 0)
        return {};
    const QString text = QStringLiteral("%1 of %2 excluded networks overlap the tunnel's AllowedIPs: "
                                        "the kill switch does not let them out")
                             .arg(dropped)
                             .arg(exclusions.size());
    qInfo().noquote() << text;
    return text;
}

void Firewall::apply(const QSet<QString> &active, const QList<Cidr> &exclusions, std::optional<uint> owner)
{
    RulesetContext context;
    context.transport = m_tunnel.transport();
    context.daemonUid = geteuid();
    context.connected = connectedNetworks(m_routing);
    context.excluded = outsideTunnel(exclusions, m_tunnel.allowedIps());
    context.ownerUid = owner;
    context.backendAddresses = m_backend.addresses;
    context.backendResolvers = m_backend.resolvers;
    context.tunnelDns = m_tunnel.dnsGuard();
    const QString script = nftScript(active, context);
    // The client sets its rules at every start and connection; each run of
    // nft costs tens of milliseconds.
    if (script != m_script) {
        const Command command {kNft, {QStringLiteral("-f"), QStringLiteral("-")}, script.toUtf8()};
        const ProcessResult result = m_runner.run(command);
        if (!result.ok())
            throw HelperError(result.failureText(command).toStdString());
        m_script = script;
    }
    // Reached only when nft took the script or it was already in force. A throw above leaves
    // rules, exclusions, owner and script at their earlier values.
    m_active = active;
    // The full list is kept, not the filtered one: when the tunnel changes, refresh filters it
    // again, and an exclusion dropped now can take effect then.
    m_exclusions = exclusions;
    m_owner = owner;
}

void Firewall::refresh()
{
    try {
        // The arguments refer to the members that apply assigns at its end, so success stores them
        // unchanged. After a failure they still hold the wanted state for the next signal.
        apply(m_active, m_exclusions, m_owner);
    } catch (const HelperError &error) {
        qWarning().noquote() << "firewall not updated for the tunnel:" << error.what();
    }
}

} // namespace talvik::helper
