#pragma once

#include "services/auth_notifier.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// Watches every change of the sign-in state and reports the moment the
// signed-in user is gone (see isSignOut), so the root can replace every
// screen with the sign-in screen.
class SignOutWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(talvik::AuthNotifier *auth READ auth WRITE setAuth NOTIFY authChanged)

public:
    using QObject::QObject;

    AuthNotifier *auth() const { return m_auth; }
    void setAuth(AuthNotifier *auth);

signals:
    void authChanged();
    void signedOut();

private:
    QPointer<AuthNotifier> m_auth;
};

} // namespace talvik
