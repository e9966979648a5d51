/*
 * Keeps sign-in sessions in memory and moves them to and from JSON. Sessions live in one map by
 * id, and two further maps lead from a token's hash to that id, so a presented token is hashed,
 * turned into an id and then into a session. The three maps must change together: a session's
 * hashes are taken out of the lookup maps before they are replaced or the session is erased.
 * Expired sessions are cleared when one is created or refreshed and after a restore.
 */
#include "sessions.h"

#include "secure_random.h"

#include <QJsonObject>

namespace talvik::service {

using std::chrono::seconds;

SessionStore::SessionStore(const Clock &clock, const AuthSettings &settings)
    : m_clock(clock)
    , m_settings(settings)
{
}

void SessionStore::index(const Session &s)
{
    m_byAccess[s.accessHash] = s.id;
    m_byRefresh[s.refreshHash] = s.id;
}

void SessionStore::unindex(const Session &s)
{
    m_byAccess.erase(s.accessHash);
    m_byRefresh.erase(s.refreshHash);
}

void SessionStore::purge()
{
    const auto now = m_clock.now();
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        // A session lasts as long as its refresh token, so an expired access token alone does not
        // remove it.
        if (now >= it->second.refreshExpires) {
            // Needs the hashes in the session, so it must run before the erase.
            unindex(it->second);
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
}

// Changes just the session, not the lookup maps; the caller must index it afterwards, and unindex
// it first if it was indexed. The plain tokens exist only in the returned value. Both lifetimes
// start again from now, so each refresh prolongs the session.
IssuedTokens SessionStore::rotate(Session &s)
{
    const auto now = m_clock.now();
    IssuedTokens tokens {randomToken(), randomToken(), m_settings.accessTokenLifetimeSeconds};
    s.accessHash = sha256Hex(tokens.accessToken);
    s.refreshHash = sha256Hex(tokens.refreshToken);
    s.accessExpires = now + seconds(m_settings.accessTokenLifetimeSeconds);
    s.refreshExpires = now + seconds(m_settings.refreshTokenLifetimeSeconds);
    return tokens;
}

IssuedTokens SessionStore::create(const QString &userId)
{
    purge();
    Session s;
    s.id = randomToken(12);
    s.userId = userId;
    const IssuedTokens tokens = rotate(s);
    index(s);
    m_sessions.emplace(s.id, s);
    return tokens;
}

// With tokens issued at second 1000, an access lifetime of 900 and a refresh lifetime of 3600, the
// result is Valid up to 1899, Expired from 1900 and Unknown from 4600.
SessionStore::AccessResult SessionStore::checkAccess(const QString &accessToken) const
{
    if (accessToken.isEmpty())
        return {};
    const auto idIt = m_byAccess.find(sha256Hex(accessToken));
    if (idIt == m_byAccess.end())
        return {};
    const Session &s = m_sessions.at(idIt->second);
    const auto now = m_clock.now();
    // This const method cannot purge, so it has to check for a dead session itself.
    if (now >= s.refreshExpires)
        return {};
    if (now >= s.accessExpires)
        return {Access::Expired, s.userId, s.id};
    return {Access::Valid, s.userId, s.id};
}

std::optional<IssuedTokens> SessionStore::refresh(const QString &refreshToken)
{
    purge();
    if (refreshToken.isEmpty())
        return std::nullopt;
    const auto idIt = m_byRefresh.find(sha256Hex(refreshToken));
    if (idIt == m_byRefresh.end())
        return std::nullopt;
    Session &s = m_sessions.at(idIt->second);
    // Must precede rotate(), which overwrites the old hashes; otherwise the old tokens would still
    // be found.
    unindex(s);
    const IssuedTokens tokens = rotate(s);
    index(s);
    return tokens;
}

void SessionStore::end(const QString &sessionId)
{
    const auto it = m_sessions.find(sessionId);
    if (it == m_sessions.end())
        return;
    unindex(it->second);
    m_sessions.erase(it);
}

QJsonArray SessionStore::toJson() const
{
    QJsonArray out;
    for (const auto &[id, s] : m_sessions) {
        out.append(QJsonObject {{QStringLiteral("id"), s.id},
                                {QStringLiteral("user_id"), s.userId},
                                {QStringLiteral("access_sha256"), s.accessHash},
                                {QStringLiteral("access_expires"), toEpochSeconds(s.accessExpires)},
                                {QStringLiteral("refresh_sha256"), s.refreshHash},
                                {QStringLiteral("refresh_expires"), toEpochSeconds(s.refreshExpires)}});
    }
    return out;
}

void SessionStore::restore(const QJsonArray &sessions)
{
    for (const QJsonValue &v : sessions) {
        const QJsonObject o = v.toObject();
        Session s;
        s.id = o.value(QStringLiteral("id")).toString();
        s.userId = o.value(QStringLiteral("user_id")).toString();
        s.accessHash = o.value(QStringLiteral("access_sha256")).toString();
        s.refreshHash = o.value(QStringLiteral("refresh_sha256")).toString();
        s.accessExpires = fromEpochSeconds(o.value(QStringLiteral("access_expires")).toInteger());
        s.refreshExpires = fromEpochSeconds(o.value(QStringLiteral("refresh_expires")).toInteger());
        // Incomplete records are skipped, and for a repeated id the first one stays.
        if (s.id.isEmpty() || s.userId.isEmpty() || s.accessHash.isEmpty() || s.refreshHash.isEmpty()
            || m_sessions.count(s.id))
            continue;
        index(s);
        m_sessions.emplace(s.id, s);
    }
    purge();
}

} // namespace talvik::service
