/*
 * Recomputes the splash step whenever an input is replaced or reports a change, and signals only
 * when the decision differs.
 */
#include "ui/splash/splash_route.h"

namespace talvik {

void SplashRoute::setAuth(AuthNotifier *auth)
{
    if (m_auth == auth)
        return;
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    m_auth = auth;
    if (auth)
        connect(auth, &AuthNotifier::stateChanged, this, &SplashRoute::decide);
    emit inputsChanged();
    decide();
}

void SplashRoute::setUpdateCheck(UpdateCheck *check)
{
    if (m_updateCheck == check)
        return;
    if (m_updateCheck)
        disconnect(m_updateCheck, nullptr, this, nullptr);
    m_updateCheck = check;
    if (check) {
        connect(check, &UpdateCheck::stateChanged, this, &SplashRoute::decide);
        // Connected first, so a change reported while starting is not missed.
        check->ensureStarted();
    }
    emit inputsChanged();
    // Needed even without a signal, since the check may have finished before it was set here.
    decide();
}

void SplashRoute::decide()
{
    // Without both inputs the splash waits.
    SplashDecision next;
    if (m_auth && m_updateCheck)
        next = decideSplash(m_auth->state(), m_updateCheck->state());
    if (next == m_decision)
        return;
    m_decision = next;
    emit decisionChanged();
}

} // namespace talvik
