#include "services/auth_notifier.h"
#include "app/logging/log_categories.h"

#include "api/api_client.h"
#include "api/request_failure.h"
#include "l10n/l10n.h"
#include "models/json_read.h"
#include "platform/secure_store.h"
#include "services/auth_service.h"
#include "services/network_probe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace talvik {

namespace {

// The code verification as an exchange: the answer is always an object here
// (ApiClient refuses anything else).
QCoro::Task<std::optional<QJsonObject>> verifyCode(ApiClient *api, QString email, QString code,
                                                   QJsonObject device)
{
    const QJsonObject answer = co_await api->verifyEmailCode(email, code, device);
    co_return answer;
}

bool isStatus(const RequestFailure &failure, int status)
{
    return failure.hasResponse() && failure.status() == status;
}

// A JSON value as text: strings as they are, anything else in its JSON form.
QString jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toDouble());
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

bool isPresent(const QJsonValue &value)
{
    return !value.isNull() && !value.isUndefined();
}

// The message of a request failure, tried in order; nothing when no rule
// for request failures applies.
std::optional<QString> requestFailureMessage(const RequestFailure &failure)
{
    const AppLocalizations &texts = l10n();
    switch (failure.kind()) {
    case FailureKind::ConnectionTimeout:
    case FailureKind::ReceiveTimeout:
    case FailureKind::ConnectionError:
        return texts.authErrorNoConnection();
    default:
        break;
    }

    const QJsonObject body = QJsonDocument::fromJson(failure.body()).object();
    const QJsonValue detailValue = body.value(QLatin1String("detail"));
    const QJsonValue errorValue = body.value(QLatin1String("error"));
    const QString detail = jsonText(isPresent(detailValue) ? detailValue : errorValue).toLower();
    const QString code = jsonText(body.value(QLatin1String("error_code")));
    const int status = failure.status().value_or(0);

    // The server's own explanation of a refused address or code.
    const bool codeOrAddress
        = code.startsWith(QLatin1String("otp_")) || code.startsWith(QLatin1String("code_"))
          || code == QLatin1String("email_invalid") || code == QLatin1String("email_required");
    if (codeOrAddress && errorValue.isString() && !errorValue.toString().isEmpty())
        return errorValue.toString();
    if (detail.contains(QLatin1String("totp_required")) || detail.contains(QLatin1String("totp required")))
        return QStringLiteral("totp_required");
    if (status == 401)
        return texts.authErrorInvalidCredentials();
    if (status == 403 && !detail.isEmpty())
        return detail;
    if (status == 403)
        return texts.authErrorAccountBlocked();
    if (status == 409)
        return texts.authErrorEmailRegistered();
    if (status == 422)
        return texts.authErrorInvalidData();
    if (status == 429)
        return texts.authErrorTooManyAttempts();
    if (status >= 500)
        return texts.authErrorServer();
    return std::nullopt;
}

} // namespace

AuthNotifier::AuthNotifier(AuthService &authService, ApiClient &api, NetworkProbe &probe, QObject *parent)
    : QObject(parent)
    , m_authService(authService)
    , m_api(api)
    , m_probe(probe)
    , m_state(AuthState::initial())
{
    m_api.onSessionExpired = [self = QPointer<AuthNotifier>(this)] {
        if (self && self->m_alive)
            self->publish(AuthState::signedOut());
    };
    // Runs on its own; it never throws.
    QCoro::connect(restoreSession(), this, [] {});
}

AuthNotifier::~AuthNotifier()
{
    dispose();
}

void AuthNotifier::dispose()
{
    if (!m_alive)
        return;
    m_api.onSessionExpired = nullptr;
    m_alive = false;
}

void AuthNotifier::publish(AuthState next)
{
    if (!m_alive || next == m_state)
        return;
    QPointer<AuthNotifier> self(this);
    const AuthState previous = std::exchange(m_state, std::move(next));
    emit stateChanged(previous, m_state);
    if (!self)
        return;
    std::optional<QString> userId;
    if (m_state.user())
        userId = m_state.user()->id();
    if (userId != m_currentUserId) {
        m_currentUserId = userId;
        emit currentUserIdChanged(currentUserIdOrEmpty());
    }
}

QCoro::Task<> AuthNotifier::restoreSession()
{
    QPointer<AuthNotifier> self(this);

    // A secure store that cannot even be read counts as holding no session:
    // the user is asked to sign in, and whatever it holds stays for the next
    // start.
    std::optional<QString> token;
    bool storeReadable = true;
    try {
        token = co_await m_api.accessToken();
    } catch (...) {
        storeReadable = false;
    }
    if (!self)
        co_return;
    if (!storeReadable || !token || token->isEmpty()) {
        m_restoring = false;
        publish(AuthState::signedOut());
        co_return;
    }

    // The copy lets the main screen open without the network.
    const std::optional<User> cached = co_await m_api.readCachedUser();
    if (!self)
        co_return;
    if (cached)
        publish(AuthState::signedIn(*cached));

    std::optional<User> fresh;
    bool refused = false;
    try {
        fresh = co_await m_api.getMe();
    } catch (const RequestFailure &failure) {
        // A 401 here has already been through the token refresh; one whose
        // refresh got no usable answer (a server error, no network) is not a
        // refusal, and losing the session to it would be.
        refused = (isStatus(failure, 401) && !failure.refreshUnavailable()) || isStatus(failure, 403);
    } catch (...) {
        // No network, a server error or a malformed answer: the session stays.
    }
    if (!self)
        co_return;

    if (fresh) {
        try {
            co_await m_api.cacheUser(*fresh);
        } catch (...) {
            // The copy is a convenience; the user is signed in regardless.
        }
        if (!self)
            co_return;
        m_restoring = false;
        publish(AuthState::signedIn(*fresh));
        co_return;
    }
    if (refused) {
        try {
            co_await m_api.clearTokens();
        } catch (...) {
            // The server refused the session; signing out does not wait for the vault.
        }
        if (!self)
            co_return;
        m_restoring = false;
        publish(AuthState::signedOut());
        co_return;
    }
    // Tokens stay stored either way, so the next start tries again.
    m_restoring = false;
    if (!cached)
        publish(AuthState::signedOut());
}

QCoro::Task<std::optional<QString>> AuthNotifier::requestEmailCode(QString email)
{
    QPointer<AuthNotifier> self(this);
    const QString address = email.trimmed();
    std::exception_ptr failure;
    try {
        // The cool-down the server names is the sign-in screen's own 60 s.
        co_await m_api.requestEmailCode(address);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        qCInfo(lcAuth, "Sign-in code requested");
        co_return std::nullopt;
    }
    const QString fallback = parseError(failure);
    if (!self)
        co_return fallback;
    const QString message = co_await m_probe.explain(failure, fallback);
    co_return message;
}

QCoro::Task<bool> AuthNotifier::loginWithEmailCode(QString email, QString code)
{
    QPointer<AuthNotifier> self(this);
    qCInfo(lcAuth, "Signing in with an e-mail code");
    publish(m_state.copyWith({.error = std::nullopt, .isLoading = true}));

    ApiClient *api = &m_api;
    const QString address = email.trimmed();
    const QString trimmedCode = code.trimmed();
    Exchange exchange = [api, address, trimmedCode](QJsonObject device) {
        return verifyCode(api, address, trimmedCode, std::move(device));
    };

    std::optional<User> user;
    std::exception_ptr failure;
    try {
        user = co_await signInWithDevice(std::move(exchange));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;

    if (!failure) {
        if (user) {
            qCInfo(lcAuth, "Signed in as user %s", qPrintable(user->id()));
            publish(AuthState::signedIn(*user));
            co_return true;
        }
        qCWarning(lcAuth, "Sign-in failed: no user in the answer");
        publish(m_state.copyWith({.error = l10n().authErrorGeneric(), .isLoading = false}));
        co_return false;
    }

    const QString fallback = parseError(failure);
    const QString message = co_await m_probe.explain(failure, fallback);
    if (!self)
        co_return false;
    qCWarning(lcAuth, "Sign-in failed: %s", qPrintable(message));
    publish(m_state.copyWith({.error = message, .isLoading = false}));
    co_return false;
}

QCoro::Task<std::optional<User>> AuthNotifier::signInWithDevice(Exchange exchange)
{
    QPointer<AuthNotifier> self(this);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The stored key is offered first; after a key conflict, a new one.
        const bool reuse = attempt == 1;
        const DeviceKeyPair keys = co_await prepareKeypair(reuse);
        if (!self)
            co_return std::nullopt;

        const QJsonObject device = deviceObject(keys.publicKey);
        std::optional<QJsonObject> answer;
        bool keyConflict = false;
        try {
            answer = co_await exchange(device);
        } catch (const RequestFailure &failure) {
            if (attempt != 1 || !isStatus(failure, 409))
                throw;
            keyConflict = true;
        }
        if (!self)
            co_return std::nullopt;
        if (keyConflict) {
            // The backend knows this key under another device: forget the
            // identity and offer a new key.
            co_await m_authService.clearDeviceData();
            if (!self)
                co_return std::nullopt;
            continue;
        }
        if (!answer)
            co_return std::nullopt;

        // The answer is read whole before anything is stored, so a malformed
        // one leaves the store as it was.
        const JsonReader reader(*answer, QStringLiteral("sign-in answer"));
        const QString accessToken = reader.requiredString(QStringLiteral("access_token"));
        const std::optional<QString> refreshToken = reader.optionalString(QStringLiteral("refresh_token"));
        reader.checkRequiredType(QStringLiteral("user"), JsonReader::Type::Object);
        const User user = User::fromJson(answer->value(QLatin1String("user")).toObject());
        const QJsonValue deviceId = answer->value(QLatin1String("device_id"));

        co_await m_api.saveTokens(accessToken, refreshToken);
        if (!self)
            co_return std::nullopt;
        co_await m_api.cacheUser(user);
        if (!self)
            co_return std::nullopt;

        // The key is kept only when the backend named the device it belongs
        // to; the id goes first, the owner last.
        if (deviceId.isString() && !deviceId.toString().isEmpty() && !keys.privateKey.isEmpty()) {
            co_await m_authService.saveDeviceId(deviceId.toString());
            if (!self)
                co_return std::nullopt;
            co_await m_authService.savePrivateKey(keys.privateKey);
            if (!self)
                co_return std::nullopt;
            co_await m_authService.saveDeviceOwnerId(user.id());
            if (!self)
                co_return std::nullopt;
        }
        co_return user;
    }
    co_return std::nullopt;
}

QCoro::Task<DeviceKeyPair> AuthNotifier::prepareKeypair(bool reuse)
{
    const DeviceKeyPair keys = co_await prepareDeviceKeyPair(&m_authService, reuse);
    co_return keys;
}

QCoro::Task<> AuthNotifier::logout()
{
    QPointer<AuthNotifier> self(this);
    qCInfo(lcAuth, "Signing out");

    // The device and the session are ended on the server while the tokens
    // still exist, so both requests carry the bearer token. Both are best
    // effort; the local data goes in every case.
    std::optional<QString> deviceId;
    try {
        deviceId = co_await m_authService.deviceId();
    } catch (...) {
    }
    if (!self)
        co_return;
    if (deviceId && !deviceId->isEmpty()) {
        try {
            co_await m_api.deleteDevice(*deviceId);
        } catch (...) {
        }
        if (!self)
            co_return;
    }

    try {
        co_await m_authService.clearDeviceData();
    } catch (...) {
    }
    if (!self)
        co_return;

    co_await m_api.logout();
    if (!self)
        co_return;
    qCInfo(lcAuth, "Signed out");
    publish(AuthState::signedOut());
}

QString AuthNotifier::parseError(std::exception_ptr failure)
{
    const AppLocalizations &texts = l10n();
    QString text;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const RequestFailure &request) {
            if (std::optional<QString> message = requestFailureMessage(request))
                return *message;
            text = QString::fromUtf8(request.what());
        } catch (const SecureStoreMissing &) {
            return texts.secureStoreMissing();
        } catch (const std::exception &other) {
            text = QString::fromUtf8(other.what());
        } catch (...) {
        }
    }
    if (text.contains(QLatin1String("totp_required")))
        return QStringLiteral("totp_required");
    if (text.contains(QLatin1String("SocketException")) || text.contains(QLatin1String("connect")))
        return texts.authErrorNoConnection();
    return texts.authErrorGeneric();
}

QJsonObject AuthNotifier::deviceObject(const QString &publicKey)
{
    // The backend files the device under the platform the client runs on:
    // "windows" on Windows, "linux" on Linux.
    const QString platform = ApiClient::platformName();
    return QJsonObject {
        {QStringLiteral("name"), platform.toUpper() + QStringLiteral(" Device")},
        {QStringLiteral("platform"), platform},
        {QStringLiteral("pubkey"), publicKey},
    };
}

} // namespace talvik
