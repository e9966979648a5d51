/*
 * Builds a User from JSON, writes it back as JSON and makes changed copies. Reading stops with
 * ModelError at the first bad member, so no half-filled user gets out.
 */
#include "models/user.h"

#include "models/json_read.h"

namespace talvik {

User User::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, QStringLiteral("user"));
    User u;
    u.m_id = read.requiredString(QStringLiteral("id"));
    u.m_email = read.requiredString(QStringLiteral("email"));
    u.m_name = read.requiredString(QStringLiteral("name"));
    // A missing or null role leaves the initial "user", while an empty text is present and
    // replaces it.
    u.m_role = read.optionalString(QStringLiteral("role"), u.m_role);
    u.m_isVerified = read.optionalBool(QStringLiteral("is_verified"), u.m_isVerified);
    u.m_totpEnabled = read.optionalBool(QStringLiteral("totp_enabled"), u.m_totpEnabled);
    // Checked though not stored: a number here rejects the whole user.
    read.checkOptionalType(QStringLiteral("avatar_url"), JsonReader::Type::String);
    return u;
}

QJsonObject User::toJson() const
{
    return QJsonObject {
        {QStringLiteral("id"), m_id},
        {QStringLiteral("email"), m_email},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("role"), m_role},
        {QStringLiteral("is_verified"), m_isVerified},
        {QStringLiteral("totp_enabled"), m_totpEnabled},
    };
}

User User::copyWith(const Patch &patch) const
{
    // Starts from the defaults, not from *this, so each field needs its line below to be carried
    // over.
    User copy;
    copy.m_id = patch.id.value_or(m_id);
    copy.m_email = patch.email.value_or(m_email);
    copy.m_name = patch.name.value_or(m_name);
    copy.m_role = patch.role.value_or(m_role);
    copy.m_isVerified = patch.isVerified.value_or(m_isVerified);
    copy.m_totpEnabled = patch.totpEnabled.value_or(m_totpEnabled);
    return copy;
}

} // namespace talvik
