/*
 * The waiting coroutine owns its single-shot timer, which therefore lives until the timeout
 * resumes it.
 */
#include "platform/clock.h"

#include <QCoroSignal>

namespace talvik {

QCoro::Task<> Clock::sleep(milliseconds delay)
{
    std::unique_ptr<Timer> timer = createTimer();
    timer->start(delay, Timer::Mode::SingleShot);
    co_await qCoro(timer.get(), &Timer::timeout);
}

} // namespace talvik
