/*
 * Waits out the delay first, then either throws or records and applies the whole new set.
 */
#include "platform/fake/fake_firewall.h"

#include "platform/clock.h"

namespace talvik {

QCoro::Task<> FakeFirewall::setRules(FirewallRuleSet set)
{
    if (m_clock && m_delay.count() > 0)
        co_await m_clock->sleep(m_delay);
    if (failing)
        throw FirewallError("the fake firewall refuses every change");
    QStringList names;
    for (const FirewallRule rule : std::as_const(set.rules))
        names.append(firewallRuleName(rule));
    operations.append(names.isEmpty() ? QStringLiteral("set") : QStringLiteral("set ") + names.join(u','));
    // Replaces the previous rules instead of adding to them; a rule listed twice appears once
    // here.
    active = QSet<FirewallRule>(set.rules.begin(), set.rules.end());
    excludedNetworks = set.excludedNetworks;
}

} // namespace talvik
