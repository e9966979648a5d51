/*
 * Holds one entry per e-mail address with its code, times and count of wrong guesses. A request
 * refuses during the cool-down or replaces the entry; a check judges a guess without using up a
 * right one, which is left to a separate call after sign-in.
 */
#include "email_codes.h"

#include "secure_random.h"

#include <cmath>

namespace talvik::service {

using std::chrono::seconds;

EmailCodeBook::EmailCodeBook(const Clock &clock, const AuthSettings &settings)
    : m_clock(clock)
    , m_settings(settings)
{
}

void EmailCodeBook::purge(Clock::TimePoint now)
{
    // Entries are kept past their code's expiry only while they still enforce
    // the cool-down, so memory does not grow with every address ever seen.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Both ends must have passed: with a lifetime of 600 and a cool-down of 60 seconds, an
        // entry stays for 600.
        const auto cooldownEnd = it->second.issuedAt + seconds(m_settings.codeCooldownSeconds);
        if (now >= it->second.expiresAt && now >= cooldownEnd)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

EmailCodeBook::Issue EmailCodeBook::request(const QString &email)
{
    const auto now = m_clock.now();
    purge(now);

    auto it = m_entries.find(email);
    if (it != m_entries.end()) {
        const auto cooldownEnd = it->second.issuedAt + seconds(m_settings.codeCooldownSeconds);
        if (now < cooldownEnd) {
            // Rounded up, so 0.2 seconds left is reported as 1 and not as 0, which would invite a
            // retry that is still refused.
            const double left = std::chrono::duration<double>(cooldownEnd - now).count();
            return Issue {false, {}, {}, static_cast<int>(std::ceil(left))};
        }
    }

    Entry entry;
    entry.code = randomDigits(6);
    entry.issuedAt = now;
    entry.expiresAt = now + seconds(m_settings.codeLifetimeSeconds);
    entry.live = true;
    // Replaces the whole entry, so the new code starts with no wrong attempts.
    m_entries[email] = entry;
    return Issue {true, entry.code, entry.expiresAt, 0};
}

EmailCodeBook::CheckResult EmailCodeBook::check(const QString &email, const QString &code)
{
    const auto now = m_clock.now();
    auto it = m_entries.find(email);
    if (it == m_entries.end() || now >= it->second.expiresAt)
        return {Check::Expired, 0};
    Entry &entry = it->second;
    // Tested before the live flag, since a burnt code is not live either and would otherwise be
    // reported as expired.
    if (entry.wrongAttempts >= m_settings.codeMaxAttempts)
        return {Check::TooManyAttempts, 0};
    if (!entry.live)
        return {Check::Expired, 0};

    if (constantTimeEquals(entry.code.toLatin1(), code.toLatin1()))
        return {Check::Valid, m_settings.codeMaxAttempts - entry.wrongAttempts};

    ++entry.wrongAttempts;
    // With a limit of 5, the first four wrong guesses leave 4, 3, 2 and 1; the fifth burns the
    // code.
    const int left = m_settings.codeMaxAttempts - entry.wrongAttempts;
    if (left <= 0) {
        // The code is burnt: guessing on would be free otherwise.
        entry.live = false;
        return {Check::TooManyAttempts, 0};
    }
    return {Check::Wrong, left};
}

void EmailCodeBook::consume(const QString &email)
{
    auto it = m_entries.find(email);
    if (it != m_entries.end()) {
        // The entry itself stays, so the cool-down still runs after a successful sign-in.
        it->second.live = false;
        it->second.code.clear();
    }
}

void EmailCodeBook::discard(const QString &email)
{
    m_entries.erase(email);
}

} // namespace talvik::service
