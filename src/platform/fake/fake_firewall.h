#pragma once

#include "platform/firewall.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace talvik {

class Clock;

// A firewall in memory: records every operation as "add NAME" / "delete NAME"
// and keeps the set of rules in force. With a clock and a delay, every
// operation takes that long in the clock's time.
class FakeFirewall final : public Firewall {
public:
    QCoro::Task<> addRule(FirewallRule rule) override;
    QCoro::Task<> deleteRule(FirewallRule rule) override;

    void setDelay(Clock *clock, std::chrono::milliseconds delay)
    {
        m_clock = clock;
        m_delay = delay;
    }

    QStringList operations;
    QSet<FirewallRule> active;

private:
    Clock *m_clock = nullptr;
    std::chrono::milliseconds m_delay {0};
};

} // namespace talvik
