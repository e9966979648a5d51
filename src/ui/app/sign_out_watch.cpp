/*
 * Turns the state changes of whichever notifier is set into a sign-out signal.
 */
#include "ui/app/sign_out_watch.h"

#include "ui/app/sign_out_rule.h"

namespace talvik {

void SignOutWatch::setAuth(AuthNotifier *auth)
{
    if (m_auth == auth)
        return;
    // Without this, a replaced notifier that is still alive would keep triggering signedOut.
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    m_auth = auth;
    if (auth) {
        connect(auth, &AuthNotifier::stateChanged, this,
                [this](const AuthState &previous, const AuthState &next) {
                    if (isSignOut(previous, next))
                        emit signedOut();
                });
    }
    emit authChanged();
}

} // namespace talvik
