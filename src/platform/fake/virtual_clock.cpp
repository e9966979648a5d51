#include "platform/fake/virtual_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <algorithm>

namespace talvik {

class VirtualTimer final : public Timer {
public:
    explicit VirtualTimer(VirtualClock &clock)
        : m_clock(clock)
    {
    }

    void start(milliseconds interval, Mode mode) override
    {
        m_interval = std::max(interval, milliseconds(0));
        m_mode = mode;
        m_due = m_clock.m_now + m_interval;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    milliseconds due() const { return m_due; }

    void fire()
    {
        if (m_mode == Mode::Periodic)
            // A zero interval would never let time move on.
            m_due += std::max(m_interval, milliseconds(1));
        else
            m_active = false;
        emit timeout();
    }

private:
    VirtualClock &m_clock;
    milliseconds m_interval {0};
    milliseconds m_due {0};
    Mode m_mode = Mode::SingleShot;
    bool m_active = false;
};

std::unique_ptr<Timer> VirtualClock::createTimer()
{
    auto timer = std::make_unique<VirtualTimer>(*this);
    m_timers.append(QPointer<Timer>(timer.get()));
    return timer;
}

void VirtualClock::advance(milliseconds step)
{
    const milliseconds target = m_now + step;
    for (;;) {
        // Coroutines resume from timer signals through the event loop; let them
        // run, so the timers they start in turn are seen in this same advance.
        settle();
        m_timers.removeAll(nullptr);
        VirtualTimer *next = nullptr;
        for (const auto &entry : std::as_const(m_timers)) {
            auto *timer = static_cast<VirtualTimer *>(entry.data());
            if (timer && timer->isActive() && timer->due() <= target && (!next || timer->due() < next->due()))
                next = timer;
        }
        if (!next)
            break;
        m_now = std::max(m_now, next->due());
        next->fire();
    }
    m_now = target;
    settle();
}

void VirtualClock::settle()
{
    // A resumed coroutine may post more work (a queued signal resuming the
    // next one): keep going until a round finds nothing to do. The bound only
    // guards against a test whose sockets never fall quiet.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

int VirtualClock::activeTimerCount() const
{
    int count = 0;
    for (const auto &timer : m_timers)
        count += (timer && timer->isActive()) ? 1 : 0;
    return count;
}

} // namespace talvik
