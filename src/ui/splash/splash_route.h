/*
 * Lets QML bind to the splash decision. The two inputs can be set in either order, and each setter
 * and each input's change signal leads to decide(). Step and version are read from the same stored
 * decision, so one signal covers both.
 */
#pragma once

#include "app/update_check.h"
#include "models/version_info.h"
#include "services/auth_notifier.h"
#include "ui/splash/splash_decision.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// The first screen's view model: starts the version check, follows it and the
// sign-in state, and publishes the step the screen takes next.
class SplashRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(talvik::AuthNotifier *auth READ auth WRITE setAuth NOTIFY inputsChanged)
    Q_PROPERTY(talvik::UpdateCheck *updateCheck READ updateCheck WRITE setUpdateCheck NOTIFY inputsChanged)
    Q_PROPERTY(Step step READ step NOTIFY decisionChanged)
    Q_PROPERTY(talvik::VersionInfo forceUpdateVersion READ forceUpdateVersion NOTIFY decisionChanged)

public:
    // Takes its values from SplashDecision::Step, which the cast in step() relies on; a step added
    // there is needed here too.
    enum Step {
        ShowSplash = int(SplashDecision::Step::ShowSplash),
        ShowForceUpdate = int(SplashDecision::Step::ShowForceUpdate),
        GoLogin = int(SplashDecision::Step::GoLogin),
        GoMain = int(SplashDecision::Step::GoMain),
    };
    Q_ENUM(Step)

    using QObject::QObject;

    AuthNotifier *auth() const { return m_auth; }
    void setAuth(AuthNotifier *auth);
    UpdateCheck *updateCheck() const { return m_updateCheck; }
    void setUpdateCheck(UpdateCheck *check);

    Step step() const { return Step(m_decision.step); }
    // QML gets a default VersionInfo unless the step is ShowForceUpdate.
    VersionInfo forceUpdateVersion() const { return m_decision.forceUpdateVersion.value_or(VersionInfo()); }

signals:
    void inputsChanged();
    void decisionChanged();

private:
    void decide();

    QPointer<AuthNotifier> m_auth;
    QPointer<UpdateCheck> m_updateCheck;
    SplashDecision m_decision;
};

} // namespace talvik
