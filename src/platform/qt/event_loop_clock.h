#pragma once

#include "platform/clock.h"

#include <QElapsedTimer>

namespace talvik {

// Real time on the Qt event loop.
class EventLoopClock final : public Clock {
public:
    EventLoopClock();

    std::unique_ptr<Timer> createTimer() override;
    milliseconds monotonicNow() const override;

private:
    QElapsedTimer m_elapsed;
};

} // namespace talvik
