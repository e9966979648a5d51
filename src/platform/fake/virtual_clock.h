#pragma once

#include "platform/clock.h"

#include <QList>
#include <QPointer>

namespace talvik {

class VirtualTimer;

// A clock whose time moves only when a test advances it. Timers fire in order
// of their due time; a timer started by a firing timer fires in the same
// advance if it falls due within it.
class VirtualClock final : public Clock {
public:
    std::unique_ptr<Timer> createTimer() override;
    milliseconds monotonicNow() const override { return m_now; }

    // Moves time forward by `step`, firing every timer that falls due.
    void advance(milliseconds step);
    // The number of timers currently running.
    int activeTimerCount() const;

private:
    friend class VirtualTimer;
    void settle();
    QList<QPointer<Timer>> m_timers;
    milliseconds m_now {0};
};

} // namespace talvik
