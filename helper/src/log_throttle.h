#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace talvik::helper {

// Lets a kind of log line through at most once per interval and counts the
// lines it held back, so that a caller repeating a request cannot fill the
// log. Keys are the helper's own names (methods), never a caller's text, so
// the table stays small.
class LogThrottle {
public:
    using Clock = std::chrono::steady_clock;

    explicit LogThrottle(Clock::duration interval) : m_interval(interval) { }

    // nullopt when the line is to be held back; otherwise how many lines of
    // this key were held back since the last one let through.
    std::optional<qsizetype> admit(const QString &key, Clock::time_point now);

private:
    struct Entry {
        Clock::time_point lastWritten;
        qsizetype heldBack = 0;
    };

    Clock::duration m_interval;
    QHash<QString, Entry> m_entries;
};

} // namespace talvik::helper
