#pragma once

#include "models/user.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace talvik {

// The sign-in state: who is signed in, whether the session restore or a code
// verification is running, and the message of the last failed verification.
// Immutable.
class AuthState {
    Q_GADGET
    Q_PROPERTY(bool hasUser READ hasUser CONSTANT)
    Q_PROPERTY(talvik::User user READ userOrEmpty CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading CONSTANT)
    Q_PROPERTY(bool hasError READ hasError CONSTANT)
    Q_PROPERTY(QString error READ errorOrEmpty CONSTANT)

public:
    // The fields to replace in copyWith. A missing loading flag keeps the
    // current one; a missing error clears it.
    struct Patch {
        std::optional<QString> error {};
        std::optional<bool> isLoading {};
    };

    // The initial state: no user, loading, no error.
    AuthState() = default;
    AuthState(std::optional<User> user, bool isLoading, std::optional<QString> error);

    static AuthState initial() { return AuthState(); }
    static AuthState signedOut() { return AuthState(std::nullopt, false, std::nullopt); }
    static AuthState signedIn(User user) { return AuthState(std::move(user), false, std::nullopt); }

    // The same user with the patch's loading flag and error.
    AuthState copyWith(const Patch &patch) const;

    const std::optional<User> &user() const { return m_user; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }

    // For QML, which has no optional values.
    bool hasUser() const { return m_user.has_value(); }
    User userOrEmpty() const { return m_user.value_or(User()); }
    bool hasError() const { return m_error.has_value(); }
    QString errorOrEmpty() const { return m_error.value_or(QString()); }

    bool operator==(const AuthState &) const = default;

private:
    std::optional<User> m_user;
    bool m_isLoading = true;
    std::optional<QString> m_error;
};

} // namespace talvik
