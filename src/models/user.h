#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace talvik {

// The signed-in account. Immutable.
class User {
    Q_GADGET
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString role READ role CONSTANT)
    Q_PROPERTY(bool isVerified READ isVerified CONSTANT)
    Q_PROPERTY(bool totpEnabled READ totpEnabled CONSTANT)

public:
    // The fields to replace in copyWith; unset fields keep their value.
    struct Patch {
        std::optional<QString> id {};
        std::optional<QString> email {};
        std::optional<QString> name {};
        std::optional<QString> role {};
        std::optional<bool> isVerified {};
        std::optional<bool> totpEnabled {};
    };

    // Empty texts, role "user", both flags false.
    User() = default;

    // Reads the backend's form. id, email and name are required texts; role,
    // is_verified and totp_enabled are optional with the defaults of the empty
    // record. avatar_url is not kept but must be a text when present. Throws
    // ModelError naming the key at fault.
    static User fromJson(const QJsonObject &json);

    // The six fields under their JSON keys. QJsonObject sorts its keys; the
    // cached form with its fixed member order is cachedUserJson().
    QJsonObject toJson() const;

    User copyWith(const Patch &patch) const;

    const QString &id() const { return m_id; }
    const QString &email() const { return m_email; }
    const QString &name() const { return m_name; }
    const QString &role() const { return m_role; }
    bool isVerified() const { return m_isVerified; }
    bool totpEnabled() const { return m_totpEnabled; }

    bool operator==(const User &) const = default;

private:
    QString m_id;
    QString m_email;
    QString m_name;
    QString m_role = QStringLiteral("user");
    bool m_isVerified = false;
    bool m_totpEnabled = false;
};

} // namespace talvik
