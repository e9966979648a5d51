#pragma once

#include "clock.h"
#include "config.h"

#include <QJsonArray>
#include <QString>

#include <map>
#include <optional>

namespace talvik::service {

struct IssuedTokens {
    QString accessToken;
    QString refreshToken;
    int accessExpiresIn = 0; // seconds
};

// Sign-in sessions: one access token and one refresh token per session, both
// random and opaque. Only their SHA-256 hashes are kept. Refreshing rotates
// both tokens: the old refresh token and the old access token stop working at
// once, so a refresh token can be used exactly one time.
class SessionStore {
public:
    SessionStore(const Clock &clock, const AuthSettings &settings);

    IssuedTokens create(const QString &userId);

    enum class Access { Valid, Expired, Unknown };
    struct AccessResult {
        Access status = Access::Unknown;
        QString userId;
        QString sessionId;
    };
    AccessResult checkAccess(const QString &accessToken) const;

    // New tokens for a live refresh token; nothing for an unknown, rotated or
    // expired one.
    std::optional<IssuedTokens> refresh(const QString &refreshToken);

    void end(const QString &sessionId);

    QJsonArray toJson() const;
    void restore(const QJsonArray &sessions);

private:
    struct Session {
        QString id;
        QString userId;
        QString accessHash;
        Clock::TimePoint accessExpires;
        QString refreshHash;
        Clock::TimePoint refreshExpires;
    };
    IssuedTokens rotate(Session &session);
    void index(const Session &session);
    void unindex(const Session &session);
    void purge();

    const Clock &m_clock;
    AuthSettings m_settings;
    std::map<QString, Session> m_sessions;
    std::map<QString, QString> m_byAccess; // access hash -> session id
    std::map<QString, QString> m_byRefresh; // refresh hash -> session id
};

} // namespace talvik::service
