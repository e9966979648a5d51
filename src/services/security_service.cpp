#include "services/security_service.h"
#include "app/logging/log_categories.h"

#include "platform/secure_store.h"

#include <QCoroSignal>
#include <QList>

namespace talvik {

SecurityService::SecurityService(SecureStore &store, Firewall &firewall, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_firewall(firewall)
{
}

QCoro::Task<bool> SecurityService::readFlag(QString key)
{
    try {
        const std::optional<QString> value = co_await m_store.read(key);
        co_return value && *value == QLatin1String("1");
    } catch (const std::exception &) {
        co_return false;
    }
}

QCoro::Task<> SecurityService::writeFlag(QString key, bool enabled)
{
    const QString value = enabled ? QStringLiteral("1") : QStringLiteral("0");
    try {
        co_await m_store.write(key, value);
    } catch (const std::exception &error) {
        qCWarning(lcFirewall, "Could not store %s: %s", qPrintable(key), error.what());
    }
}

QCoro::Task<bool> SecurityService::killSwitchEnabled()
{
    return readFlag(QString(kKillSwitchKey));
}

QCoro::Task<bool> SecurityService::leakProtectionEnabled()
{
    return readFlag(QString(kLeakProtectionKey));
}

QCoro::Task<> SecurityService::setKillSwitch(bool enabled)
{
    return writeFlag(QString(kKillSwitchKey), enabled);
}

QCoro::Task<> SecurityService::setLeakProtection(bool enabled)
{
    return writeFlag(QString(kLeakProtectionKey), enabled);
}

QCoro::Task<> SecurityService::waitForTurn(quint64 ticket)
{
    while (m_serving != ticket)
        co_await qCoro(this, &SecurityService::turnFinished);
}

void SecurityService::finishTurn()
{
    ++m_serving;
    emit turnFinished();
}

QCoro::Task<> SecurityService::deleteAllRules()
{
    // A firewall is not supposed to throw; if one does, the other rules and
    // the operations waiting for their turn must still go on.
    for (const FirewallRule rule : kAllFirewallRules) {
        try {
            co_await m_firewall.deleteRule(rule);
        } catch (const std::exception &error) {
            qCWarning(lcFirewall, "Deleting rule %s failed: %s", qPrintable(firewallRuleName(rule)), error.what());
        }
    }
}

QCoro::Task<> SecurityService::removeAll()
{
    const quint64 ticket = m_nextTicket++;
    co_await waitForTurn(ticket);
    qCInfo(lcFirewall, "Removing the firewall rules");
    co_await deleteAllRules();
    finishTurn();
}

QCoro::Task<> SecurityService::applyOnConnect()
{
    const quint64 ticket = m_nextTicket++;
    co_await waitForTurn(ticket);
    co_await deleteAllRules();
    const bool killSwitch = co_await killSwitchEnabled();
    const bool leakProtection = co_await leakProtectionEnabled();
    QList<FirewallRule> rules;
    if (killSwitch) {
        rules << FirewallRule::KillSwitch << FirewallRule::AllowVpn << FirewallRule::AllowLoopback
              << FirewallRule::AllowDhcp;
    }
    if (leakProtection)
        rules << FirewallRule::BlockDnsUdp << FirewallRule::BlockDnsTcp << FirewallRule::BlockDnsAllow;
    qCInfo(lcFirewall, "Applying the firewall rules: kill switch %s, DNS leak protection %s",
           killSwitch ? "on" : "off", leakProtection ? "on" : "off");
    for (const FirewallRule rule : std::as_const(rules)) {
        try {
            co_await m_firewall.addRule(rule);
        } catch (const std::exception &error) {
            qCWarning(lcFirewall, "Adding rule %s failed: %s", qPrintable(firewallRuleName(rule)), error.what());
        }
    }
    finishTurn();
}

} // namespace talvik
