/*
 * Decides by the caller's clock reading whether a log line passes; a held-back line leaves
 * lastWritten alone, so steady repeats cannot postpone the next one.
 */
#include "log_throttle.h"

namespace talvik::helper {

std::optional<qsizetype> LogThrottle::admit(const QString &key, Clock::time_point now)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        m_entries.insert(key, Entry {now, 0});
        return 0;
    }
    if (now - it->lastWritten < m_interval) {
        ++it->heldBack;
        return std::nullopt;
    }
    const qsizetype heldBack = it->heldBack;
    *it = Entry {now, 0};
    return heldBack;
}

} // namespace talvik::helper
