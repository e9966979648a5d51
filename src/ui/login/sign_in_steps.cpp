#include "sign_in_steps.h"

#include "services/auth_notifier.h"

namespace talvik {

// The tasks are the sign-in state's own, so they run on when the screen (and
// this adapter) goes away.
QCoro::Task<std::optional<QString>> AuthNotifierSignInSteps::requestEmailCode(QString email)
{
    return m_auth.requestEmailCode(std::move(email));
}

QCoro::Task<bool> AuthNotifierSignInSteps::loginWithEmailCode(QString email, QString code)
{
    return m_auth.loginWithEmailCode(std::move(email), std::move(code));
}

std::optional<QString> AuthNotifierSignInSteps::publishedError() const
{
    return m_auth.state().error();
}

} // namespace talvik
