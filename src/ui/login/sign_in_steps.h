#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace talvik {

class AuthNotifier;

// What the sign-in screen asks of the sign-in state: the two requests of the
// e-mail sign-in and the message a failed verification published.
class SignInSteps {
public:
    virtual ~SignInSteps() = default;

    // Nothing when the code was sent, else the message for the user.
    virtual QCoro::Task<std::optional<QString>> requestEmailCode(QString email) = 0;
    // True when signed in.
    virtual QCoro::Task<bool> loginWithEmailCode(QString email, QString code) = 0;
    // The error of the published sign-in state, if it holds one.
    virtual std::optional<QString> publishedError() const = 0;
};

// The sign-in steps of the application's sign-in state.
class AuthNotifierSignInSteps final : public SignInSteps {
public:
    explicit AuthNotifierSignInSteps(AuthNotifier &auth)
        : m_auth(auth)
    {
    }

    QCoro::Task<std::optional<QString>> requestEmailCode(QString email) override;
    QCoro::Task<bool> loginWithEmailCode(QString email, QString code) override;
    std::optional<QString> publishedError() const override;

private:
    AuthNotifier &m_auth;
};

} // namespace talvik
