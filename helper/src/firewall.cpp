#include "firewall.h"

#include "connected_networks.h"
#include "nft_ruleset.h"
#include "tunnel.h"

#include <QDebug>

#include <unistd.h>

namespace talvik::helper {

namespace {

const QString kNft = QStringLiteral("nft");

void requireName(const QString &name)
{
    if (!isFirewallRuleName(name))
        throw HelperError("unknown firewall rule"); // the name is the caller's text: not echoed
}

} // namespace

Firewall::Firewall(ProcessRunner &runner, RoutingControl &routing, TransportSource transport)
    : m_runner(runner), m_routing(routing), m_transport(std::move(transport))
{
}

void Firewall::load()
{
    const ProcessResult result =
        m_runner.run({kNft, {QStringLiteral("list"), QStringLiteral("table"), kNftFamily, kNftTable}});
    // A missing table is a failure of nft and means no rule.
    m_active = result.ok() ? activeRulesFromListing(QString::fromUtf8(result.output)) : QSet<QString>();
    if (!m_active.isEmpty())
        qInfo().noquote() << "firewall rules in force:" << QStringList(m_active.begin(), m_active.end()).join(u' ');
}

void Firewall::add(const QString &name)
{
    requireName(name);
    QSet<QString> next = m_active;
    next.insert(name);
    apply(next);
}

void Firewall::remove(const QString &name)
{
    requireName(name);
    // A rule not in force: the table stays as it is and nft is not run. The
    // client deletes every rule by name before it applies its own, at each
    // start and each connection; each run of nft costs tens of milliseconds.
    if (!m_active.contains(name))
        return;
    QSet<QString> next = m_active;
    next.remove(name);
    apply(next);
}

void Firewall::refresh()
{
    if (!m_active.isEmpty())
        apply(m_active);
}

void Firewall::apply(const QSet<QString> &active)
{
    RulesetContext context;
    context.transport = m_transport();
    context.daemonUid = geteuid();
    context.connected = connectedNetworks(m_routing);
    const Command command {kNft, {QStringLiteral("-f"), QStringLiteral("-")}, nftScript(active, context).toUtf8()};
    const ProcessResult result = m_runner.run(command);
    if (!result.ok())
        throw HelperError(result.failureText(command).toStdString());
    m_active = active;
}

} // namespace talvik::helper
