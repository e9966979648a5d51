#pragma once

#include <chrono>
#include <mutex>

#include <QtGlobal>

namespace talvik::service {

// Source of "now" for everything that expires (sign-in codes, tokens,
// cool-downs). Injected so that tests can move time forward instead of
// sleeping.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// A clock that only moves when told to. Thread-safe because the HTTP front end
// reads it from its worker threads while a test advances it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint(std::chrono::seconds(1'700'000'000)))
        : m_now(start)
    {
    }

    TimePoint now() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }

    void advance(std::chrono::system_clock::duration step)
    {
        std::lock_guard lock(m_mutex);
        m_now += step;
    }

private:
    mutable std::mutex m_mutex;
    TimePoint m_now;
};

// Whole seconds since the epoch, the form used in the state file.
inline qint64 toEpochSeconds(Clock::TimePoint t)
{
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

inline Clock::TimePoint fromEpochSeconds(qint64 s)
{
    return Clock::TimePoint(std::chrono::seconds(s));
}

} // namespace talvik::service
