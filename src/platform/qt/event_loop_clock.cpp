/*
 * Supplies timers and a monotonic time from Qt. Each timer wraps its own QTimer and passes its
 * timeout on, so its thread needs a running event loop.
 */
#include "platform/qt/event_loop_clock.h"

#include <QTimer>

namespace talvik {

namespace {

class EventLoopTimer final : public Timer {
public:
    EventLoopTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
    }

    void start(milliseconds interval, Mode mode) override
    {
        m_timer.setSingleShot(mode == Mode::SingleShot);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

EventLoopClock::EventLoopClock()
{
    // Reading an elapsed timer that was never started is undefined, so it starts here and time
    // counts from construction.
    m_elapsed.start();
}

std::unique_ptr<Timer> EventLoopClock::createTimer()
{
    return std::make_unique<EventLoopTimer>();
}

milliseconds EventLoopClock::monotonicNow() const
{
    return milliseconds(m_elapsed.elapsed());
}

} // namespace talvik
