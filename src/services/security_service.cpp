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

std::optional<bool> &SecurityService::cached(QLatin1String key)
{
    return key == kKillSwitchKey ? m_killSwitch : m_leakProtection;
}

QCoro::Task<std::optional<bool>> SecurityService::flag(QLatin1String key)
{
    // Read afresh, so that a switch made by another front end counts; the
    // last value known stands in when the store cannot be read. A flag once
    // stored is never removed, so a store that answers "none" after a value
    // was known has locked (a locked keyring may answer so) and is not
    // believed. A write that finished while the store was read is the newer
    // word.
    const quint64 writes = m_flagWrites;
    try {
        const std::optional<QString> value = co_await m_store.read(QString(key));
        if (writes == m_flagWrites && (value || !cached(key)))
            cached(key) = value && *value == QLatin1String("1");
    } catch (const std::exception &error) {
        qCWarning(lcFirewall, "Could not read %s: %s", key.data(), error.what());
    }
    co_return cached(key);
}

QCoro::Task<> SecurityService::writeFlag(QLatin1String key, bool enabled)
{
    ++m_flagWrites;
    cached(key) = enabled;
    const QString value = enabled ? QStringLiteral("1") : QStringLiteral("0");
    try {
        co_await m_store.write(QString(key), value);
    } catch (const std::exception &error) {
        qCWarning(lcFirewall, "Could not store %s: %s", key.data(), error.what());
    }
}

QCoro::Task<bool> SecurityService::killSwitchEnabled()
{
    const std::optional<bool> on = co_await flag(kKillSwitchKey);
    co_return on.value_or(false);
}

QCoro::Task<bool> SecurityService::leakProtectionEnabled()
{
    const std::optional<bool> on = co_await flag(kLeakProtectionKey);
    co_return on.value_or(false);
}

QCoro::Task<bool> SecurityService::killSwitchHolds()
{
    const std::optional<bool> on = co_await flag(kKillSwitchKey);
    co_return on.value_or(true);
}

QCoro::Task<> SecurityService::setKillSwitch(bool enabled)
{
    return writeFlag(kKillSwitchKey, enabled);
}

QCoro::Task<> SecurityService::setLeakProtection(bool enabled)
{
    return writeFlag(kLeakProtectionKey, enabled);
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

QCoro::Task<> SecurityService::setRulesInTurn(FirewallRuleSet set)
{
    // The turn passes on also when the firewall fails, or every later
    // operation would wait for ever.
    try {
        co_await m_firewall.setRules(set);
    } catch (...) {
        finishTurn();
        throw;
    }
    finishTurn();
}

QCoro::Task<> SecurityService::removeAll()
{
    const quint64 ticket = m_nextTicket++;
    co_await waitForTurn(ticket);
    qCInfo(lcFirewall, "Removing the firewall rules");
    co_await setRulesInTurn({});
}

QCoro::Task<> SecurityService::applyOnConnect(QStringList excludedNetworks)
{
    const quint64 ticket = m_nextTicket++;
    co_await waitForTurn(ticket);
    // Reading a flag does not throw: an unreadable one is none.
    const std::optional<bool> killSwitch = co_await flag(kKillSwitchKey);
    const std::optional<bool> leakProtection = co_await flag(kLeakProtectionKey);
    FirewallRuleSet set;
    if (killSwitch.value_or(true)) {
        set.rules << FirewallRule::KillSwitch << FirewallRule::AllowVpn << FirewallRule::AllowLoopback
                  << FirewallRule::AllowDhcp;
        set.excludedNetworks = excludedNetworks;
    }
    if (leakProtection.value_or(true))
        set.rules << FirewallRule::BlockDnsUdp << FirewallRule::BlockDnsTcp << FirewallRule::BlockDnsAllow;
    const auto word = [](const std::optional<bool> &on) { return !on ? "unreadable, kept on" : *on ? "on" : "off"; };
    qCInfo(lcFirewall, "Applying the firewall rules: kill switch %s, DNS leak protection %s", word(killSwitch),
           word(leakProtection));
    co_await setRulesInTurn(set);
}

} // namespace talvik
