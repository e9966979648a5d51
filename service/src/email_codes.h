#pragma once

#include "clock.h"
#include "config.h"

#include <QString>

#include <map>

namespace talvik::service {

// Issues and checks the one-time sign-in codes, one live code per address.
// A code is six CSPRNG digits, lives codeLifetimeSeconds, allows
// codeMaxAttempts wrong guesses in total, and is gone once used. A new code
// for the same address can be asked for only after the cool-down, which keeps
// the mailbox from being flooded and bounds the guesses per minute.
class EmailCodeBook {
public:
    EmailCodeBook(const Clock &clock, const AuthSettings &settings);

    struct Issue {
        bool issued = false;
        QString code; // only when issued
        Clock::TimePoint expiresAt; // only when issued
        int retryAfterSeconds = 0; // only when refused for the cool-down
    };
    Issue request(const QString &email);

    enum class Check { Valid, Wrong, Expired, TooManyAttempts };
    struct CheckResult {
        Check outcome = Check::Expired;
        int attemptsLeft = 0;
    };
    // A valid code is not used up here: sign-in may still be refused (device
    // key conflict), and the client then repeats the same code with a new key.
    // Call consume() once sign-in has succeeded.
    CheckResult check(const QString &email, const QString &code);
    void consume(const QString &email);
    // Forgets the address entirely, cool-down included: for a code that never
    // reached the user.
    void discard(const QString &email);

    int cooldownSeconds() const { return m_settings.codeCooldownSeconds; }

private:
    struct Entry {
        QString code;
        Clock::TimePoint issuedAt;
        Clock::TimePoint expiresAt;
        int wrongAttempts = 0;
        bool live = false;
    };
    void purge(Clock::TimePoint now);

    const Clock &m_clock;
    AuthSettings m_settings;
    std::map<QString, Entry> m_entries;
};

} // namespace talvik::service
