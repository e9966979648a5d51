#pragma once

#include "platform/adapter_stats.h"

#include <QList>

#include <chrono>

namespace talvik {

class Clock;

// Adapter counters chosen by the test. Each read takes the next scripted
// answer (a value and how long the read takes on the clock); when the script
// is used up, reads answer `traffic` at once.
class FakeAdapterStats final : public AdapterStats {
public:
    struct Answer {
        AdapterTraffic traffic;
        std::chrono::milliseconds delay {0};
    };

    explicit FakeAdapterStats(Clock &clock) : m_clock(clock) {}

    QCoro::Task<AdapterTraffic> read() override;

    AdapterTraffic traffic;
    QList<Answer> script;
    int reads = 0;

private:
    Clock &m_clock;
};

} // namespace talvik
