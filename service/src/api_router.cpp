/*
 * Turns one parsed HTTP request into one JSON response. handle takes the lock, route splits the
 * path, and routeV1 or routeAdmin picks the operation, which checks its input, calls the stores
 * and maps their results to status codes through ok and error. The stores for users, sessions,
 * devices and codes are shared between requests, so handle keeps m_mutex until the answer is ready
 * and a successful change is saved. useStateFile belongs before the first request, since it
 * restores those stores.
 */
#include "api_router.h"

#include "json_fields.h"
#include "logger.h"
#include "secure_random.h"
#include "state_file.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <arpa/inet.h>

#include <cstring>
#include <exception>

namespace talvik::service {

namespace {

// Also the base of error(), which passes its own status; headers start empty and are added by the
// caller.
ApiResponse ok(const QJsonObject &body, int status = 200)
{
    return ApiResponse {status, QJsonDocument(body), {}};
}

// For operations whose answer is a bare JSON array, such as regions and servers, instead of an
// object with a named list.
ApiResponse okList(const QJsonArray &body)
{
    return ApiResponse {200, QJsonDocument(body), {}};
}

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

// The code stays text so that leading zeros count: "012345" passes and "12345" does not. The
// pattern is static, so it is compiled once, on the first call.
bool isSixDigits(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    return pattern.match(code).hasMatch();
}

// Device names and platforms are shown in lists and logs; keep them short and
// printable.
bool isPlainLabel(const QString &text, int maxLength)
{
    // The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    // Refuses tabs and line breaks among others, so a label cannot split a log line or a list
    // entry.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

// value() throws when clientSubnet is not a CIDR text with a prefix from 8 to 30, so a bad subnet
// ends construction instead of giving a router without addresses.
ApiRouter::ApiRouter(const ServiceConfig &config, const Clock &clock, Mailbox &mailbox,
                     NodeProvisioner &provisioner, Logger *logger)
    : m_clock(clock)
    , m_mailbox(mailbox)
    , m_logger(logger)
    , m_adminToken(config.adminToken)
    , m_codes(clock, config.auth)
    , m_guesses(clock, config.auth)
    , m_sessions(clock, config.auth)
    , m_devices(clock, AddressPool::fromCidr(config.clientSubnet).value(), config.maxDevicesPerUser)
    , m_catalogue(config)
    , m_credentials(m_catalogue, provisioner, config.dns)
{
    m_faults.replaceAll(config.faults);
}

// Restores the stores from the file and makes it the target of later saves. A missing state
// without an error text counts as a fresh start: nothing is restored, but the path is still
// remembered, so the first successful change writes the file.
bool ApiRouter::useStateFile(const QString &path, QString *error)
{
    std::lock_guard lock(m_mutex);
    QString readError;
    const auto state = readStateFile(path, &readError);
    if (!state && !readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    // A section that is absent from the file reads as an empty array or object, so the restore
    // calls need no check for it.
    if (state) {
        m_users.restore(state->value(QStringLiteral("users")).toArray());
        m_sessions.restore(state->value(QStringLiteral("sessions")).toArray());
        m_devices.restore(state->value(QStringLiteral("devices")).toArray());
        m_catalogue.restoreFavourites(state->value(QStringLiteral("favourites")).toObject());
    }
    // Set only after a successful read. After a refusal the path stays unset, so saveState cannot
    // overwrite a file that could not be read.
    m_statePath = path;
    return true;
}

// Writes the whole state, not a difference. The caller must already hold m_mutex, as handle does;
// the method takes no lock itself. A failed write is only logged, and the client still gets its
// successful answer, because the change is already in effect in memory.
void ApiRouter::saveState()
{
    if (m_statePath.isEmpty())
        return;
    // Fault rules, a node's online switch and pending codes are not part of this, so a restart
    // does not bring them back from here. The section names must match those read in useStateFile.
    const QJsonObject state {{QStringLiteral("version"), 1},
                             {QStringLiteral("users"), m_users.toJson()},
                             {QStringLiteral("sessions"), m_sessions.toJson()},
                             {QStringLiteral("devices"), m_devices.toJson()},
                             {QStringLiteral("favourites"), m_catalogue.favouritesJson()}};
    QString error;
    if (!writeStateFile(m_statePath, state, &error) && m_logger)
        m_logger->info(QStringLiteral("state: cannot write %1: %2").arg(m_statePath, error));
}

// Works on the numeric address, so different spellings of one address give the same result. Text
// that is neither IPv4 nor IPv6 counts as not loopback, which makes routeAdmin refuse it.
bool ApiRouter::isLoopbackAddress(const std::string &address)
{
    in_addr v4 {};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    // An IPv4 client of a dual-stack socket shows up as ::ffff:a.b.c.d.
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

// Admin paths are exempt, so a rule that matches everything cannot block the request that would
// remove it. The slash in the second test matters: "/administrator" is an ordinary path here and
// can get a fault.
std::optional<FaultDecision> ApiRouter::takeFault(const QString &method, const QString &path)
{
    if (path == QLatin1String("/admin") || path.startsWith(QLatin1String("/admin/")))
        return std::nullopt;
    return m_faults.take(method, path);
}

// Builds the one shape that refusals share. Callers that have more to tell, such as retry_after or
// attempts_left, take the object out of the response, extend it and put it back.
ApiResponse ApiRouter::error(const Context &ctx, int status, const QString &code, const QString &detail) const
{
    // error_code is for programs, error for people. A validation problem
    // carries its precise cause instead of the generic text.
    QJsonObject body {{QStringLiteral("error_code"), code},
                      {QStringLiteral("error"), detail.isEmpty() ? errorText(code, ctx.language) : detail}};
    ApiResponse response = ok(body, status);
    // HTTP requires a 401 to name the authentication scheme the client should use.
    if (status == 401)
        response.headers.emplace_back("WWW-Authenticate", "Bearer");
    return response;
}

// The entry point for a request. It chooses the language for error texts, runs the route and saves
// what changed; exceptions derived from std::exception are turned into an answer here, so
// operations need no handling of their own.
ApiResponse ApiRouter::handle(const ApiRequest &request)
{
    const Context ctx {request, languageFromHeader(request.header("x-app-language"))};
    // Held through routing and saving, so requests change the stores one at a time and the saved
    // state is a snapshot between two requests. Operations may therefore keep pointers and
    // references into the stores until they return.
    std::lock_guard lock(m_mutex);
    ApiResponse response;
    try {
        response = route(ctx);
    } catch (const std::exception &e) {
        // Nothing a client sends may take the service down; an unexpected
        // failure becomes a 500 and a log line.
        if (m_logger)
            m_logger->info(QStringLiteral("internal error on %1: %2")
                               .arg(qs(request.path), QString::fromUtf8(e.what())));
        response = error(ctx, 500, QStringLiteral("internal_error"));
    }
    // GET is left out so that frequent reads cause no file writes, and a refused request does not
    // trigger a save either. An operation that changes saved state must therefore not be offered
    // as GET, or its change would wait for a later save.
    if (request.method != "GET" && response.status >= 200 && response.status < 300)
        saveState();
    return response;
}

// Answers the health and address checks at once, without a sign-in, and sends the rest on by the
// first path segment.
ApiResponse ApiRouter::route(const Context &ctx)
{
    const QString path = qs(ctx.request.path);
    if (path == QLatin1String("/health") || path == QLatin1String("/v1/health")) {
        if (ctx.request.method != "GET" && ctx.request.method != "HEAD")
            return error(ctx, 405, QStringLiteral("method_not_allowed"));
        return ok({{QStringLiteral("status"), QStringLiteral("ok")}});
    }
    // The public-IP echo: the caller's address as this service sees it. Only
    // the JSON form (?format=json) is served.
    if (path == QLatin1String("/ip")) {
        if (ctx.request.method != "GET" && ctx.request.method != "HEAD")
            return error(ctx, 405, QStringLiteral("method_not_allowed"));
        const std::string *format = ctx.request.param("format");
        if (!format || *format != "json")
            return error(ctx, 404, QStringLiteral("not_found"));
        return ok({{QStringLiteral("ip"), qs(ctx.request.remoteAddr)}});
    }
    // "/v1/devices/" splits into "", "v1", "devices" and "". After the steps below, root is "v1"
    // and the list holds just "devices".
    QStringList segments = path.split(QLatin1Char('/'));
    // A path begins with '/', so the first piece is empty; a trailing slash
    // is tolerated.
    if (segments.size() < 2 || !segments.front().isEmpty())
        return error(ctx, 404, QStringLiteral("not_found"));
    segments.removeFirst();
    // The size test keeps the single empty piece of the path "/", so takeFirst below has something
    // to take and the request ends as a 404. Only one trailing slash is dropped; "/v1/me//" keeps
    // an empty segment and matches nothing.
    if (segments.size() > 1 && segments.back().isEmpty())
        segments.removeLast();
    const QString root = segments.takeFirst();
    if (root == QLatin1String("v1"))
        return routeV1(ctx, segments);
    if (root == QLatin1String("admin"))
        return routeAdmin(ctx, segments);
    return error(ctx, 404, QStringLiteral("not_found"));
}

// Returns the caller, or nothing with *refusal filled in; refusal is left untouched on success.
// Missing, expired and invalid tokens get separate error codes, so a client can tell when a
// refresh is worth trying.
std::optional<ApiRouter::Caller> ApiRouter::authenticate(const Context &ctx, ApiResponse *refusal) const
{
    const QString header = qs(ctx.request.header("authorization")).trimmed();
    // The header is trimmed first, so "Bearer" with nothing but spaces after it no longer has the
    // space looked for here and counts as missing. The scheme with its space is 7 characters long,
    // which is the offset used below.
    if (!header.startsWith(QLatin1String("bearer "), Qt::CaseInsensitive)) {
        *refusal = error(ctx, 401, QStringLiteral("token_missing"));
        return std::nullopt;
    }
    const auto result = m_sessions.checkAccess(header.mid(7).trimmed());
    switch (result.status) {
    case SessionStore::Access::Valid:
        // A valid session whose account is no longer found leaves the switch and is refused as
        // token_invalid. Operations can therefore rely on the caller's account being present.
        if (m_users.byId(result.userId))
            return Caller {result.userId, result.sessionId};
        break;
    case SessionStore::Access::Expired:
        *refusal = error(ctx, 401, QStringLiteral("token_expired"));
        return std::nullopt;
    case SessionStore::Access::Unknown:
        break;
    }
    *refusal = error(ctx, 401, QStringLiteral("token_invalid"));
    return std::nullopt;
}

// Matches the segments after "/v1" in three steps: open operations, then a check that the path
// exists, then the sign-in and the operations that need it. In the open group a wrong method gives
// 405 without a token; in the signed-in group the token is checked first.
ApiResponse ApiRouter::routeV1(const Context &ctx, const QStringList &s)
{
    const std::string &method = ctx.request.method;
    // True when the path has exactly these segments. A nullptr stands for any value: {"devices",
    // nullptr} matches "devices/abc" but neither "devices" nor "devices/abc/x".
    const auto is = [&s](std::initializer_list<const char *> parts) {
        if (static_cast<size_t>(s.size()) != parts.size())
            return false;
        qsizetype i = 0;
        for (const char *part : parts) {
            if (part && s.at(i) != QLatin1String(part))
                return false;
            ++i;
        }
        return true;
    };
    const auto allow = [&](const char *wanted) { return method == wanted; };
    const ApiResponse wrongMethod = error(ctx, 405, QStringLiteral("method_not_allowed"));

    // Operations open to everybody.
    if (is({"auth", "email", "request"}))
        return allow("POST") ? requestCode(ctx) : wrongMethod;
    if (is({"auth", "email", "verify"}))
        return allow("POST") ? verifyCode(ctx) : wrongMethod;
    if (is({"auth", "refresh"}))
        return allow("POST") ? refreshTokens(ctx) : wrongMethod;
    if (is({"version"}))
        return allow("GET") ? version(ctx) : wrongMethod;
    if (is({"endpoints"}))
        return allow("GET") ? ok(m_catalogue.endpointsJson()) : wrongMethod;

    // Tested before the token, so an unknown path is a 404 for everybody and not a 401. A new
    // signed-in path needs an entry here and a branch below; with the entry alone it would fall
    // through to the credentials operation at the end.
    const bool known = is({"auth", "logout"}) || is({"me"}) || is({"devices"}) || is({"devices", nullptr})
                       || is({"regions"}) || is({"regions", nullptr, "favourite"}) || is({"servers"})
                       || is({"credentials"});
    if (!known)
        return error(ctx, 404, QStringLiteral("not_found"));

    // Everything else belongs to a signed-in account.
    ApiResponse refusal;
    // From here on *caller is set, and the operations use its user id, never one sent by the
    // client.
    const auto caller = authenticate(ctx, &refusal);
    if (!caller)
        return refusal;

    if (is({"auth", "logout"}))
        return allow("POST") ? logout(ctx, *caller) : wrongMethod;
    if (is({"me"})) {
        if (!allow("GET"))
            return wrongMethod;
        // The pointer needs no null check, since authenticate found this account under the same
        // lock.
        return ok(m_users.byId(caller->userId)->toJson());
    }
    if (is({"devices"})) {
        if (allow("POST"))
            return addDevice(ctx, *caller);
        if (!allow("GET"))
            return wrongMethod;
        QJsonArray list;
        for (const Device &d : m_devices.forUser(caller->userId))
            list.append(d.toJson());
        return ok({{QStringLiteral("devices"), list}});
    }
    // s.at(1) is the device id from the path. Whether it belongs to the caller is settled in
    // deleteDevice.
    if (is({"devices", nullptr}))
        return allow("DELETE") ? deleteDevice(ctx, *caller, s.at(1)) : wrongMethod;
    if (is({"regions"}))
        return allow("GET") ? okList(m_catalogue.regionsJson(caller->userId)) : wrongMethod;
    if (is({"regions", nullptr, "favourite"})) {
        if (!allow("POST") && !allow("DELETE"))
            return wrongMethod;
        // One path serves both directions: POST marks the region and DELETE unmarks it. The answer
        // repeats the resulting state.
        const bool favourite = allow("POST");
        if (!m_catalogue.setFavourite(caller->userId, s.at(1), favourite))
            return error(ctx, 404, QStringLiteral("region_not_found"));
        return ok({{QStringLiteral("slug"), s.at(1)}, {QStringLiteral("is_favourite"), favourite}});
    }
    if (is({"servers"})) {
        if (!allow("GET"))
            return wrongMethod;
        // The peer count is known to m_credentials, which is itself built on the catalogue.
        // Passing a function lets the catalogue ask for the number without depending on the
        // issuer.
        return okList(
            m_catalogue.serversJson([this](const QString &id) { return m_credentials.peerCount(id); }));
    }
    // Only /credentials is left.
    return allow("GET") ? credentials(ctx, *caller) : wrongMethod;
}

// Issues a sign-in code and mails it. The answer does not say whether the address already has an
// account, because the users are not looked up here.
ApiResponse ApiRouter::requestCode(const Context &ctx)
{
    QString parseError;
    const auto body = parseObjectBody(ctx.request.body, &parseError);
    if (!body)
        return error(ctx, 400, QStringLiteral("invalid_request"), parseError);
    const QJsonValue raw = body->value(QStringLiteral("email"));
    // Absent, null and blank values count as "not given". A value of another type, such as the
    // number 42, passes this test, becomes an empty text below and is refused as invalid.
    if (raw.isUndefined() || raw.isNull() || (raw.isString() && raw.toString().trimmed().isEmpty()))
        return error(ctx, 400, QStringLiteral("email_required"));
    const QString email = raw.isString() ? normaliseEmail(raw.toString()) : QString();
    if (email.isEmpty())
        return error(ctx, 400, QStringLiteral("email_invalid"));

    const auto issue = m_codes.request(email);
    if (!issue.issued) {
        ApiResponse refusal = error(ctx, 429, QStringLiteral("otp_cooldown"));
        // The wait is given twice, in the body for the app and in the standard Retry-After header
        // for generic HTTP clients.
        QJsonObject o = refusal.object();
        o.insert(QStringLiteral("retry_after"), issue.retryAfterSeconds);
        refusal.body.setObject(o);
        refusal.headers.emplace_back("Retry-After", std::to_string(issue.retryAfterSeconds));
        return refusal;
    }
    if (!m_mailbox.deliver(email, issue.code, issue.expiresAt)) {
        // The code was never seen by anybody; forget it so the user can ask
        // again at once.
        m_codes.discard(email);
        return error(ctx, 503, QStringLiteral("mail_failed"));
    }
    // Measured after delivery and cut to whole seconds, so a code with 299.8 seconds left is
    // announced as 299 and the client never counts on more time than there is.
    const auto lifetime = std::chrono::duration_cast<std::chrono::seconds>(issue.expiresAt - m_clock.now());
    return ok({{QStringLiteral("sent"), true},
               {QStringLiteral("cooldown_seconds"), m_codes.cooldownSeconds()},
               {QStringLiteral("expires_in"), static_cast<qint64>(lifetime.count())}});
}

// Signs in with a mailed code and can register a device in the same step. The order is deliberate:
// input checks come first so that a malformed request costs no attempt, then the limit per client,
// then the code, and the code is used up only when nothing can refuse any more.
ApiResponse ApiRouter::verifyCode(const Context &ctx)
{
    QString parseError;
    const auto body = parseObjectBody(ctx.request.body, &parseError);
    if (!body)
        return error(ctx, 400, QStringLiteral("invalid_request"), parseError);

    const QJsonValue rawEmail = body->value(QStringLiteral("email"));
    if (rawEmail.isUndefined() || rawEmail.isNull())
        return error(ctx, 400, QStringLiteral("email_required"));
    const QString email = rawEmail.isString() ? normaliseEmail(rawEmail.toString()) : QString();
    if (email.isEmpty())
        return error(ctx, 400, QStringLiteral("email_invalid"));

    const QJsonValue rawCode = body->value(QStringLiteral("code"));
    if (rawCode.isUndefined() || rawCode.isNull())
        return error(ctx, 400, QStringLiteral("code_required"));
    // A code sent as a JSON number is refused, since a number would lose its leading zeros. Spaces
    // around the text are tolerated.
    const QString code = rawCode.isString() ? rawCode.toString().trimmed() : QString();
    if (!isSixDigits(code))
        return error(ctx, 400, QStringLiteral("code_invalid"));

    // The device is optional: without one, the account signs in and registers
    // a device later through /devices.
    JsonFields fields(*body);
    const auto deviceJson = fields.object("device");
    // Tells a malformed device entry from an absent one; only the absent one means signing in
    // without a device.
    if (!fields.ok())
        return error(ctx, 400, QStringLiteral("device_invalid"), fields.error());
    QString deviceName, devicePlatform, deviceKey;
    if (deviceJson) {
        JsonFields d(*deviceJson, QStringLiteral("device"));
        deviceName = d.string("name", QStringLiteral("Device"));
        devicePlatform = d.string("platform", QStringLiteral("unknown"));
        deviceKey = d.optionalString("pubkey", true).value_or(QString());
        if (!d.ok())
            return error(ctx, 400, QStringLiteral("device_invalid"), d.error());
        // The device is checked in full before the code is looked at, so a bad key or label does
        // not use up one of the user's attempts.
        if (!isWireGuardKey(deviceKey) || !isPlainLabel(deviceName, 100) || !isPlainLabel(devicePlatform, 32))
            return error(ctx, 400, QStringLiteral("device_invalid"));
    }

    const QString client = QString::fromStdString(ctx.request.remoteAddr);
    // This limit goes by the client's address and not by email, so wrong guesses spread over many
    // accounts still add up. It is asked before the code is checked, so a blocked client learns
    // nothing about the code.
    if (!m_guesses.allows(client))
        return error(ctx, 429, QStringLiteral("otp_too_many_attempts"));
    const auto check = m_codes.check(email, code);
    // An expired code is not counted as a guess, so a user who was merely slow does not come
    // closer to the limit.
    if (check.outcome == EmailCodeBook::Check::Wrong || check.outcome == EmailCodeBook::Check::TooManyAttempts)
        m_guesses.recordWrong(client);
    switch (check.outcome) {
    case EmailCodeBook::Check::Valid:
        break;
    case EmailCodeBook::Check::Wrong: {
        ApiResponse refusal = error(ctx, 400, QStringLiteral("otp_invalid"));
        QJsonObject o = refusal.object();
        // Lets the client show how many tries are left for this code.
        o.insert(QStringLiteral("attempts_left"), check.attemptsLeft);
        refusal.body.setObject(o);
        return refusal;
    }
    case EmailCodeBook::Check::Expired:
        return error(ctx, 400, QStringLiteral("otp_expired"));
    case EmailCodeBook::Check::TooManyAttempts:
        return error(ctx, 429, QStringLiteral("otp_too_many_attempts"));
    }

    // A key conflict leaves the code valid: the client answers a 409 by
    // retrying at once with a new key and the same code.
    if (deviceJson && m_devices.keyInUse(deviceKey))
        return error(ctx, 409, QStringLiteral("device_key_in_use"));

    // The first successful sign-in also creates the account. This comes after the key check, so a
    // key conflict leaves no new account behind. The reference is used until the end of the
    // method, so nothing in between may add or remove users.
    const User &user = m_users.findOrCreate(email);
    std::optional<Device> device;
    if (deviceJson) {
        // The registry can still refuse for the device limit or a full address pool. These paths
        // return before consume, so the same code can be tried again.
        const auto added = m_devices.add(user.id, deviceName, devicePlatform, deviceKey);
        switch (added.error) {
        case DeviceRegistry::AddError::None:
            device = added.device;
            break;
        case DeviceRegistry::AddError::KeyInUse:
            return error(ctx, 409, QStringLiteral("device_key_in_use"));
        case DeviceRegistry::AddError::TooManyDevices:
            return error(ctx, 403, QStringLiteral("device_limit"));
        case DeviceRegistry::AddError::PoolExhausted:
            return error(ctx, 503, QStringLiteral("address_pool_exhausted"));
        }
    }

    // Placed after the last refusal and before the tokens are issued, so a code that led to a
    // session is spent.
    m_codes.consume(email);
    const IssuedTokens tokens = m_sessions.create(user.id);
    QJsonObject answer {{QStringLiteral("access_token"), tokens.accessToken},
                        {QStringLiteral("refresh_token"), tokens.refreshToken},
                        {QStringLiteral("token_type"), QStringLiteral("bearer")},
                        {QStringLiteral("expires_in"), tokens.accessExpiresIn},
                        {QStringLiteral("user"), user.toJson()}};
    // Both device fields are left out when the sign-in brought no device.
    if (device) {
        answer.insert(QStringLiteral("device_id"), device->id);
        answer.insert(QStringLiteral("device"), device->toJson());
    }
    if (m_logger)
        m_logger->info(QStringLiteral("auth: %1 signed in%2")
                           .arg(maskEmail(email), device ? QStringLiteral(" with a new device") : QString()));
    return ok(answer);
}

// Needs no access token, since that has usually expired when a client comes here; the refresh
// token in its own header is the only proof. The answer carries both tokens, and the client should
// keep both.
ApiResponse ApiRouter::refreshTokens(const Context &ctx)
{
    const QString refreshToken = qs(ctx.request.header("x-refresh-token")).trimmed();
    const auto tokens = m_sessions.refresh(refreshToken);
    if (!tokens)
        return error(ctx, 401, QStringLiteral("refresh_invalid"));
    return ok({{QStringLiteral("access_token"), tokens->accessToken},
               {QStringLiteral("refresh_token"), tokens->refreshToken},
               {QStringLiteral("token_type"), QStringLiteral("bearer")},
               {QStringLiteral("expires_in"), tokens->accessExpiresIn}});
}

// Ends the session the request was made with, by its id, and not the account's other sessions.
ApiResponse ApiRouter::logout(const Context &, const Caller &caller)
{
    m_sessions.end(caller.sessionId);
    return ok({{QStringLiteral("ok"), true}});
}

// Registers a device for an account that is already signed in. The checks match those in
// verifyCode, but the key field is called wg_pubkey here and pubkey there.
ApiResponse ApiRouter::addDevice(const Context &ctx, const Caller &caller)
{
    QString parseError;
    const auto body = parseObjectBody(ctx.request.body, &parseError);
    if (!body)
        return error(ctx, 400, QStringLiteral("invalid_request"), parseError);
    JsonFields f(*body);
    const QString name = f.string("name", QStringLiteral("Device"));
    const QString platform = f.string("platform", QStringLiteral("unknown"));
    const QString key = f.optionalString("wg_pubkey", true).value_or(QString());
    if (!f.ok())
        return error(ctx, 400, QStringLiteral("invalid_request"), f.error());
    if (!isWireGuardKey(key) || !isPlainLabel(name, 100) || !isPlainLabel(platform, 32))
        return error(ctx, 400, QStringLiteral("device_invalid"));

    // Key conflict, device limit and free address are decided together in the registry, so this
    // method only translates the outcome into a status.
    const auto added = m_devices.add(caller.userId, name, platform, key);
    switch (added.error) {
    case DeviceRegistry::AddError::None:
        break;
    case DeviceRegistry::AddError::KeyInUse:
        return error(ctx, 409, QStringLiteral("device_key_in_use"));
    case DeviceRegistry::AddError::TooManyDevices:
        return error(ctx, 403, QStringLiteral("device_limit"));
    case DeviceRegistry::AddError::PoolExhausted:
        return error(ctx, 503, QStringLiteral("address_pool_exhausted"));
    }
    return ok({{QStringLiteral("device"), added.device.toJson()}}, 201);
}

// The device is looked up by owner and id together, and a failed lookup is a plain 404.
ApiResponse ApiRouter::deleteDevice(const Context &ctx, const Caller &caller, const QString &deviceId)
{
    const auto removed = m_devices.remove(caller.userId, deviceId);
    if (!removed)
        return error(ctx, 404, QStringLiteral("device_not_found"));
    // remove hands back the deleted record because the issuer still needs it to drop what it holds
    // for the device.
    m_credentials.forgetDevice(*removed);
    return ok({{QStringLiteral("deleted"), true}});
}

// Checks the choice of device, node or region and protocol, then leaves the selection to the
// issuer. It is a GET, so handle does not save the state after it.
ApiResponse ApiRouter::credentials(const Context &ctx, const Caller &caller)
{
    // A missing parameter and an empty one both become an empty text, so "region=" counts as not
    // given.
    const auto param = [&ctx](const char *name) {
        const std::string *v = ctx.request.param(name);
        return v ? qs(*v) : QString();
    };
    const QString deviceId = param("device_id");
    const QString nodeId = param("node_id");
    const QString region = param("region");
    const QString protocol = param("protocol");
    if (deviceId.isEmpty())
        return error(ctx, 400, QStringLiteral("invalid_request"), QStringLiteral("'device_id' is required"));
    // The two tests are equal both when neither is given and when both are, so one comparison
    // refuses the two cases.
    if (nodeId.isEmpty() == region.isEmpty())
        return error(ctx, 400, QStringLiteral("invalid_request"),
                     QStringLiteral("give exactly one of 'node_id' and 'region'"));
    if (!protocol.isEmpty() && protocol != QLatin1String("amneziawg")
        && protocol != QLatin1String("wireguard"))
        return error(ctx, 400, QStringLiteral("protocol_unsupported"));
    // With no protocol given the result is true, so a client has to ask for "wireguard" by name to
    // get a plain configuration.
    const bool obfuscated = protocol != QLatin1String("wireguard");

    // 404 here means exactly "this device is unknown": the client reacts by
    // registering itself again. Unknown nodes and regions are a 400 so that
    // they do not trigger that.
    const Device *device = m_devices.find(caller.userId, deviceId);
    if (!device)
        return error(ctx, 404, QStringLiteral("device_not_found"));

    const QString excludeNodeId = param("exclude_node_id");
    // The excluded node matters only when a region is given. With a node_id the client has made
    // its choice, and the exclusion appears just in the log.
    const auto result = nodeId.isEmpty() ? m_credentials.forRegion(*device, region, excludeNodeId, obfuscated)
                                         : m_credentials.forNode(*device, nodeId, obfuscated);
    // Which node a request got and which it asked to avoid: what a fail-over
    // looks like from here. Ids and slugs only, never keys.
    if (m_logger)
        m_logger->info(
            QStringLiteral("credentials: %1%2 -> %3")
                .arg(nodeId.isEmpty() ? QStringLiteral("region=") + region : QStringLiteral("node=") + nodeId,
                     excludeNodeId.isEmpty() ? QString()
                                             : QStringLiteral(" exclude_node_id=") + excludeNodeId,
                     result.failure == CredentialIssuer::Failure::None
                         ? result.credentials.value(QStringLiteral("node_id")).toString()
                         : QStringLiteral("refused")));
    // The status tells the client whose turn it is: 400 for a wrong choice, 503 when no usable
    // node is online, and 502 when setting up the node failed.
    switch (result.failure) {
    case CredentialIssuer::Failure::None:
        return ok(result.credentials);
    case CredentialIssuer::Failure::UnknownNode:
        return error(ctx, 400, QStringLiteral("node_unknown"));
    case CredentialIssuer::Failure::UnknownRegion:
        return error(ctx, 400, QStringLiteral("region_unknown"));
    case CredentialIssuer::Failure::NodeOffline:
        return error(ctx, 503, QStringLiteral("node_offline"));
    case CredentialIssuer::Failure::NoNodeAvailable:
        return error(ctx, 503, QStringLiteral("no_node_available"));
    case CredentialIssuer::Failure::ProvisioningFailed:
        return error(ctx, 502, QStringLiteral("provisioning_failed"));
    }
    // Reached only if failure holds a value that is not among the cases above.
    return error(ctx, 500, QStringLiteral("internal_error"));
}

// Open to callers without a token, so an app can ask for its version data before anybody signs in.
// A missing platform is a 400 and an unknown one a 404.
ApiResponse ApiRouter::version(const Context &ctx)
{
    const std::string *platform = ctx.request.param("platform");
    if (!platform || platform->empty())
        return error(ctx, 400, QStringLiteral("platform_required"));
    const auto info = m_catalogue.versionJson(qs(*platform));
    if (!info)
        return error(ctx, 404, QStringLiteral("platform_unknown"));
    return ok(*info);
}

// Passes three gates in order: a configured token, a loopback caller and a matching header.
// Without a configured token the answer is the same 404 as for an unknown path.
ApiResponse ApiRouter::routeAdmin(const Context &ctx, const QStringList &s)
{
    // Switched off without a token, and never reachable from another machine:
    // fault switches are a test aid, not a remote control.
    if (m_adminToken.isEmpty())
        return error(ctx, 404, QStringLiteral("not_found"));
    if (!isLoopbackAddress(ctx.request.remoteAddr))
        return error(ctx, 403, QStringLiteral("admin_forbidden"));
    // Compared in constant time, so the duration does not show how much of the token was right.
    const QByteArray given = QByteArray::fromStdString(ctx.request.header("x-admin-token"));
    if (!constantTimeEquals(given, m_adminToken.toUtf8()))
        return error(ctx, 403, QStringLiteral("admin_forbidden"));

    const std::string &method = ctx.request.method;
    QString parseError;
    // Parsed before the path and method are looked at, so a malformed body is a 400 on GET and
    // DELETE as well.
    const auto body = parseObjectBody(ctx.request.body, &parseError);
    if (!body)
        return error(ctx, 400, QStringLiteral("invalid_request"), parseError);

    if (s.size() == 1 && s.at(0) == QLatin1String("faults")) {
        if (method == "GET")
            return ok({{QStringLiteral("faults"), m_faults.toJson()}});
        if (method == "DELETE") {
            m_faults.clear();
            return ok({{QStringLiteral("faults"), QJsonArray()}});
        }
        // POST adds one rule to those in force, while PUT below replaces the whole set. Both
        // answer with the resulting list.
        if (method == "POST") {
            const auto rule = parseFaultRule(*body, &parseError);
            if (!rule)
                return error(ctx, 400, QStringLiteral("invalid_request"), parseError);
            m_faults.add(*rule);
            return ok({{QStringLiteral("faults"), m_faults.toJson()}});
        }
        if (method == "PUT") {
            JsonFields f(*body);
            const auto list = f.array("faults", true);
            if (!f.ok())
                return error(ctx, 400, QStringLiteral("invalid_request"), f.error());
            // Collected first and put in force only after the last entry has parsed, so one bad
            // rule leaves the old set unchanged. An empty list is accepted and removes all rules.
            std::vector<FaultRule> rules;
            for (const QJsonValue &v : *list) {
                // An entry that is not an object never reaches parseFaultRule, so no parse error
                // is set for it and the general message below is used.
                const auto rule = v.isObject() ? parseFaultRule(v.toObject(), &parseError) : std::nullopt;
                if (!rule)
                    return error(ctx, 400, QStringLiteral("invalid_request"),
                                 parseError.isEmpty() ? QStringLiteral("'faults' must hold objects")
                                                      : parseError);
                rules.push_back(*rule);
            }
            m_faults.replaceAll(std::move(rules));
            return ok({{QStringLiteral("faults"), m_faults.toJson()}});
        }
        return error(ctx, 405, QStringLiteral("method_not_allowed"));
    }
    // Switches a node on or off for tests of fail-over: POST to nodes/ID with the flag "online".
    // An id the catalogue does not know gives 404.
    if (s.size() == 2 && s.at(0) == QLatin1String("nodes")) {
        if (method != "POST")
            return error(ctx, 405, QStringLiteral("method_not_allowed"));
        JsonFields f(*body);
        const auto online = f.flag("online", true);
        if (!f.ok())
            return error(ctx, 400, QStringLiteral("invalid_request"), f.error());
        if (!m_catalogue.setOnline(s.at(1), *online))
            return error(ctx, 404, QStringLiteral("not_found"));
        return ok({{QStringLiteral("id"), s.at(1)}, {QStringLiteral("online"), *online}});
    }
    return error(ctx, 404, QStringLiteral("not_found"));
}

} // namespace talvik::service
