/*
 * Checks and normalises email addresses and keeps the accounts, found by id or by address. Users
 * are stored by id, and a second map leads from address to id, so both maps must gain an entry
 * together. The address map compares exact text, which works because addresses are normalised
 * before they are used as keys.
 */
#include "users.h"

#include "secure_random.h"

namespace talvik::service {

QJsonObject User::toJson() const
{
    // Also the saved form that UserDirectory::restore() reads. The last two values are constants
    // and are not read back.
    return QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("email"), email},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("role"), role},
                        {QStringLiteral("is_verified"), true},
                        {QStringLiteral("totp_enabled"), false}};
}

QString normaliseEmail(const QString &text)
{
    const QString email = text.trimmed().toLower();
    if (email.size() > 254)
        return {};
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    // Covers a missing '@' (-1), one at the start (0) and a second one.
    if (at <= 0 || at != email.lastIndexOf(QLatin1Char('@')))
        return {};
    const QString domain = email.mid(at + 1);
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    if (dot <= 0 || domain.endsWith(QLatin1Char('.')))
        return {};
    for (const QChar c : email) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return {};
    }
    return email;
}

// Expects an address from normaliseEmail(); other spelling would make a second account. The
// reference stays valid when more users are added, because std::map does not move its entries.
const User &UserDirectory::findOrCreate(const QString &email)
{
    const auto known = m_idByEmail.find(email);
    if (known != m_idByEmail.end())
        return m_byId.at(known->second);
    User user;
    // Eight bytes give 16 hex digits after the prefix.
    user.id = QStringLiteral("usr_") + QString::fromLatin1(randomBytes(8).toHex());
    user.email = email;
    user.name = email.left(email.indexOf(QLatin1Char('@')));
    m_idByEmail[email] = user.id;
    return m_byId.emplace(user.id, user).first->second;
}

const User *UserDirectory::byId(const QString &id) const
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : &it->second;
}

QJsonArray UserDirectory::toJson() const
{
    QJsonArray out;
    for (const auto &[id, user] : m_byId)
        out.append(user.toJson());
    return out;
}

void UserDirectory::restore(const QJsonArray &users)
{
    for (const QJsonValue &v : users) {
        const QJsonObject o = v.toObject();
        User user;
        user.id = o.value(QStringLiteral("id")).toString();
        user.email = normaliseEmail(o.value(QStringLiteral("email")).toString());
        user.name = o.value(QStringLiteral("name")).toString();
        user.role = o.value(QStringLiteral("role")).toString(QStringLiteral("user"));
        // The first record with an id or address wins; a later duplicate is skipped, so the two
        // maps stay in step.
        if (user.id.isEmpty() || user.email.isEmpty() || m_byId.count(user.id)
            || m_idByEmail.count(user.email))
            continue;
        m_idByEmail[user.email] = user.id;
        m_byId.emplace(user.id, user);
    }
}

} // namespace talvik::service
