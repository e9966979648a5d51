#include "guess_limiter.h"

namespace talvik::service {

GuessLimiter::GuessLimiter(const Clock &clock, const AuthSettings &settings)
    : m_clock(clock)
    , m_settings(settings)
{
}

bool GuessLimiter::allows(const QString &client)
{
    purge(m_clock.now());
    const auto it = m_windows.find(client);
    return it == m_windows.end() || it->second.wrong < m_settings.clientMaxWrongCodes;
}

void GuessLimiter::recordWrong(const QString &client)
{
    const auto now = m_clock.now();
    purge(now);
    Window &window = m_windows[client];
    if (window.wrong == 0)
        window.startedAt = now;
    ++window.wrong;
}

void GuessLimiter::purge(Clock::TimePoint now)
{
    // Ended windows go, so the table stays as small as the set of clients
    // guessing right now.
    const auto length = std::chrono::seconds(m_settings.clientGuessWindowSeconds);
    std::erase_if(m_windows, [&](const auto &entry) { return now - entry.second.startedAt >= length; });
}

} // namespace talvik::service
