#include "platform/fake/fake_firewall.h"

#include "platform/clock.h"

namespace talvik {

QCoro::Task<> FakeFirewall::addRule(FirewallRule rule)
{
    if (m_clock && m_delay.count() > 0)
        co_await m_clock->sleep(m_delay);
    operations.append(QStringLiteral("add ") + firewallRuleName(rule));
    active.insert(rule);
}

QCoro::Task<> FakeFirewall::deleteRule(FirewallRule rule)
{
    if (m_clock && m_delay.count() > 0)
        co_await m_clock->sleep(m_delay);
    operations.append(QStringLiteral("delete ") + firewallRuleName(rule));
    active.remove(rule);
}

} // namespace talvik
