#pragma once

#include "platform/firewall.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace talvik {

class Clock;

// A firewall in memory: records every set put in force as "set NAME,NAME"
// ("set" alone for none) and keeps the rules and the excluded networks in
// force. With a clock and a delay, every change takes that long in the
// clock's time; with `failing` set, every change throws and nothing changes.
class FakeFirewall final : public Firewall {
public:
    QCoro::Task<> setRules(FirewallRuleSet set) override;

    void setDelay(Clock *clock, std::chrono::milliseconds delay)
    {
        m_clock = clock;
        m_delay = delay;
    }

    QStringList operations;
    QSet<FirewallRule> active;
    QStringList excludedNetworks;
    bool failing = false;

private:
    Clock *m_clock = nullptr;
    std::chrono::milliseconds m_delay {0};
};

} // namespace talvik
