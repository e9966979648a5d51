#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>

namespace talvik::service {

struct User {
    QString id;
    QString email; // normalised: trimmed, lower-case
    QString name;
    QString role = QStringLiteral("user");

    // The record the client builds its signed-in user from.
    QJsonObject toJson() const;
};

// Accounts are made on the first successful sign-in of an address; there is
// no separate registration.
class UserDirectory {
public:
    const User &findOrCreate(const QString &email);
    const User *byId(const QString &id) const;

    QJsonArray toJson() const;
    void restore(const QJsonArray &users);

private:
    std::map<QString, User> m_byId;
    std::map<QString, QString> m_idByEmail;
};

// Trimmed and lower-cased; empty when the text is not a plausible address
// (one '@', something on both sides, a dot in the domain, no spaces, at most
// 254 characters).
QString normaliseEmail(const QString &text);

} // namespace talvik::service
