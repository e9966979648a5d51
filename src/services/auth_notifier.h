#pragma once

#include "services/auth_state.h"
#include "services/device_keys.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace talvik {

class ApiClient;
class AuthService;
class NetworkProbe;

// Holds the account side of the application: whether somebody is signed in,
// who, and whether a sign-in step runs. It restores the session at creation,
// runs the two-step e-mail sign-in (which registers this computer as a device
// with an X25519 key) and signs out, publishing a new AuthState for every
// change. The services it is given must outlive it.
class AuthNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvik::AuthState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString currentUserId READ currentUserIdOrEmpty NOTIFY currentUserIdChanged)

public:
    // Publishes the initial (loading) state, makes a refused token refresh of
    // `api` publish the signed-out state, and starts the session restore
    // without waiting for it. With a store that answers at once and no stored
    // token, the restore has already ended when the constructor returns.
    AuthNotifier(AuthService &authService, ApiClient &api, NetworkProbe &probe, QObject *parent = nullptr);
    // Disposes the holder first.
    ~AuthNotifier() override;

    const AuthState &state() const { return m_state; }

    // The id of the signed-in user, or nothing. It changes (and
    // currentUserIdChanged fires) only when the id itself changes, so the
    // account's lists are fetched again only when another account signs in.
    const std::optional<QString> &currentUserId() const { return m_currentUserId; }
    QString currentUserIdOrEmpty() const { return m_currentUserId.value_or(QString()); }

    // True from creation until dispose().
    bool isAlive() const { return m_alive; }
    // True while the start-up session restore runs.
    bool isRestoring() const { return m_restoring; }

    // Stops reacting to refused token refreshes and stops publishing. Called
    // by the destructor; calling it again does nothing.
    void dispose();

    // Asks the backend to mail a sign-in code to the trimmed address. Gives
    // nothing on success, else the message for the user. The state is not
    // changed.
    QCoro::Task<std::optional<QString>> requestEmailCode(QString email);
    // Verifies the code and registers this computer as a device; true when
    // signed in. A failure is published as the state's error.
    QCoro::Task<bool> loginWithEmailCode(QString email, QString code);
    // Deletes the device on the server (best effort), forgets the device
    // identity, ends the session and publishes the signed-out state.
    QCoro::Task<> logout();

    // The user's message for a failed sign-in step that is not diagnosed as a
    // network failure, in the current language.
    static QString parseError(std::exception_ptr failure);

    // The device object sent with the code verification.
    static QJsonObject deviceObject(const QString &publicKey);

signals:
    void stateChanged(const talvik::AuthState &previous, const talvik::AuthState &next);
    // The new id, empty when signed out.
    void currentUserIdChanged(const QString &userId);

private:
    // Yields the sign-in answer for a device object, or nothing.
    using Exchange = std::function<QCoro::Task<std::optional<QJsonObject>>(QJsonObject device)>;

    void publish(AuthState next);
    QCoro::Task<> restoreSession();
    QCoro::Task<std::optional<User>> signInWithDevice(Exchange exchange);
    QCoro::Task<DeviceKeyPair> prepareKeypair(bool reuse);

    AuthService &m_authService;
    ApiClient &m_api;
    NetworkProbe &m_probe;
    AuthState m_state;
    std::optional<QString> m_currentUserId;
    bool m_alive = true;
    bool m_restoring = true;
};

} // namespace talvik
