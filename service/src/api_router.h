#pragma once

#include "api_types.h"
#include "catalogue.h"
#include "clock.h"
#include "config.h"
#include "credentials.h"
#include "devices.h"
#include "email_codes.h"
#include "faults.h"
#include "guess_limiter.h"
#include "mailbox.h"
#include "messages.h"
#include "node_provisioner.h"
#include "sessions.h"
#include "users.h"

#include <mutex>
#include <optional>

namespace talvik::service {

class Logger;

// The whole backend API behind one call: takes a transport-independent
// request and gives the answer. Paths live under /v1, plus /health at the root
// and the admin endpoints under /admin. All state sits behind one lock, which
// is plenty for a development stand-in and keeps every operation atomic.
class ApiRouter {
public:
    ApiRouter(const ServiceConfig &config, const Clock &clock, Mailbox &mailbox, NodeProvisioner &provisioner,
              Logger *logger = nullptr);

    // Loads the state file if there is one and saves it after every change
    // from now on. False (with an error) when an existing file is unreadable.
    bool useStateFile(const QString &path, QString *error);

    ApiResponse handle(const ApiRequest &request);

    // The injected fault for a request, if any. The admin endpoints are never
    // subject to faults, so a test can always switch them off again.
    std::optional<FaultDecision> takeFault(const QString &method, const QString &path);
    FaultTable &faults() { return m_faults; }

    static bool isLoopbackAddress(const std::string &address);

private:
    struct Context {
        const ApiRequest &request;
        Language language;
    };
    struct Caller {
        QString userId;
        QString sessionId;
    };

    ApiResponse route(const Context &ctx);
    ApiResponse routeV1(const Context &ctx, const QStringList &segments);
    ApiResponse routeAdmin(const Context &ctx, const QStringList &segments);

    ApiResponse requestCode(const Context &ctx);
    ApiResponse verifyCode(const Context &ctx);
    ApiResponse refreshTokens(const Context &ctx);
    ApiResponse logout(const Context &ctx, const Caller &caller);
    ApiResponse addDevice(const Context &ctx, const Caller &caller);
    ApiResponse deleteDevice(const Context &ctx, const Caller &caller, const QString &deviceId);
    ApiResponse credentials(const Context &ctx, const Caller &caller);
    ApiResponse version(const Context &ctx);

    // The caller of a request that needs a signed-in account, or the 401
    // answer to give instead.
    std::optional<Caller> authenticate(const Context &ctx, ApiResponse *refusal) const;

    ApiResponse error(const Context &ctx, int status, const QString &code, const QString &detail = {}) const;
    void saveState();

    const Clock &m_clock;
    Mailbox &m_mailbox;
    Logger *m_logger;
    QString m_adminToken;

    std::mutex m_mutex;
    EmailCodeBook m_codes;
    GuessLimiter m_guesses;
    SessionStore m_sessions;
    UserDirectory m_users;
    DeviceRegistry m_devices;
    Catalogue m_catalogue;
    CredentialIssuer m_credentials;
    FaultTable m_faults;
    QString m_statePath;
};

} // namespace talvik::service
