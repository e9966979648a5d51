#pragma once

#include "clock.h"
#include "config.h"

#include <QString>

#include <map>

namespace talvik::service {

// Counts the wrong sign-in codes each client (remote address) sends. The
// per-address limit of the code book alone lets one client spread its
// guesses over many e-mail addresses; this bounds a client's wrong guesses
// in a window, whatever addresses they were for. The window starts at the
// client's first wrong guess and the count starts over once it has passed.
class GuessLimiter {
public:
    GuessLimiter(const Clock &clock, const AuthSettings &settings);

    // False while the client has used up its wrong guesses of the window.
    bool allows(const QString &client);
    void recordWrong(const QString &client);

private:
    struct Window {
        Clock::TimePoint startedAt;
        int wrong = 0;
    };
    void purge(Clock::TimePoint now);

    const Clock &m_clock;
    AuthSettings m_settings;
    std::map<QString, Window> m_windows;
};

} // namespace talvik::service
