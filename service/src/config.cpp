/*
 * Reads the JSON configuration into a ServiceConfig, accepting it whole or refusing it with one
 * error text. Sections are read through JsonFields, which supplies fallbacks and remembers a
 * failure, so the code reads several fields first and tests ok() afterwards. Regions are parsed
 * before nodes because each node must name a known region. The file loader adds a size limit and
 * puts the path in front of error messages. Key and host checks are separate functions that work
 * on plain text.
 */
#include "config.h"

#include "address_pool.h"
#include "json_fields.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace talvik::service {

// 32 bytes are ten groups of three plus two left over, which Base64 writes as 40 + 4 = 44
// characters with one "=" at the end. A text ending in "==" passes the first test but decodes to
// 31 bytes, so the decoded size is checked too.
bool isWireGuardKey(const QString &text)
{
    if (text.size() != 44 || !text.endsWith(QLatin1Char('=')))
        return false;
    const auto result = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    return result && result.decoded.size() == 32;
}

// The last character before "=" carries two unused bits, so four spellings decode to the same key.
// Decoding and encoding again sets those bits to zero, which makes keys comparable as text.
// Invalid input gives a null string.
QString canonicalWireGuardKey(const QString &text)
{
    if (!isWireGuardKey(text))
        return QString();
    return QString::fromLatin1(QByteArray::fromBase64(text.toLatin1()).toBase64());
}

// Stricter than parseListenAddress about the port: 0 is refused, since an endpoint must be
// something a client can connect to.
bool isHostPort(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9.-]+):([0-9]{1,5})$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    const int port = m.captured(2).toInt();
    return port >= 1 && port <= 65535;
}

namespace {

// The cross-field checks run only while f is ok, so they compare properly read values and do not
// replace an earlier error.
bool readObfuscation(JsonFields &f, Obfuscation &o)
{
    // The limit 2^32 - 1 does not fit a signed 32-bit integer, hence the 64-bit type.
    constexpr qint64 kU32Max = 4294967295LL;
    o.jc = f.integer("jc", 0, 128, 0);
    o.jmin = f.integer("jmin", 0, 1280, 0);
    o.jmax = f.integer("jmax", 0, 1280, 0);
    o.s1 = f.integer("s1", 0, 1280, 0);
    o.s2 = f.integer("s2", 0, 1280, 0);
    o.h1 = f.integer("h1", 1, kU32Max, 1);
    o.h2 = f.integer("h2", 1, kU32Max, 2);
    o.h3 = f.integer("h3", 1, kU32Max, 3);
    o.h4 = f.integer("h4", 1, kU32Max, 4);
    if (f.ok() && o.jmin > o.jmax)
        f.fail(QStringLiteral("'%1' must not exceed '%2'").arg(f.path("jmin"), f.path("jmax")));
    // A set drops duplicates, so 1, 2, 3, 3 leaves three entries and fails. The fallbacks take
    // part: setting only h1 to 2 collides with the fallback of h2.
    if (f.ok() && QSet<qint64> {o.h1, o.h2, o.h3, o.h4}.size() != 4)
        f.fail(QStringLiteral("'%1'..'h4' must be four different values").arg(f.path("h1")));
    return f.ok();
}

// Calls fn with a reader for each object in the array and stops at the first failure. fn reports
// problems through the reader's fail(), not through a return value.
template<typename Fn> bool forEachObject(JsonFields &parent, const char *key, Fn fn)
{
    const auto list = parent.array(key);
    // No list can mean an absent key, which is fine, or a value of the wrong type; parent.ok()
    // tells the two apart.
    if (!list)
        return parent.ok();
    for (qsizetype i = 0; i < list->size(); ++i) {
        const QString where = parent.path(key) + QStringLiteral("[%1]").arg(i);
        if (!list->at(i).isObject()) {
            parent.fail(QStringLiteral("'%1' must be an object").arg(where));
            return false;
        }
        JsonFields f(list->at(i).toObject(), where);
        fn(f);
        if (!f.ok()) {
            // The entry's reader is a local with its own error state, so the error must be handed
            // to the parent before the reader goes away.
            parent.fail(f.error());
            return false;
        }
    }
    return true;
}

} // namespace

// Gives nothing on the first problem, so a caller never sees a partly filled configuration. The
// error pointer may be null.
std::optional<ServiceConfig> parseConfig(const QByteArray &json, QString *error)
{
    auto failWith = [error](const QString &message) -> std::optional<ServiceConfig> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failWith(QStringLiteral("not valid JSON: %1 at offset %2")
                            .arg(parseError.errorString())
                            .arg(parseError.offset));
    if (!doc.isObject())
        return failWith(QStringLiteral("the configuration must be a JSON object"));

    ServiceConfig config;
    JsonFields root(doc.object());

    if (const auto auth = root.object("auth")) {
        JsonFields f(*auth, QStringLiteral("auth"));
        // The current members serve as fallbacks, so a key left out keeps the default from
        // AuthSettings.
        AuthSettings &a = config.auth;
        a.codeLifetimeSeconds = int(f.integer("code_lifetime_seconds", 10, 86400, a.codeLifetimeSeconds));
        a.codeCooldownSeconds = int(f.integer("code_cooldown_seconds", 0, 3600, a.codeCooldownSeconds));
        a.codeMaxAttempts = int(f.integer("code_max_attempts", 1, 100, a.codeMaxAttempts));
        a.clientMaxWrongCodes = int(f.integer("client_max_wrong_codes", 1, 10000, a.clientMaxWrongCodes));
        a.clientGuessWindowSeconds
            = int(f.integer("client_guess_window_seconds", 1, 86400, a.clientGuessWindowSeconds));
        a.accessTokenLifetimeSeconds
            = int(f.integer("access_token_lifetime_seconds", 1, 7 * 86400, a.accessTokenLifetimeSeconds));
        a.refreshTokenLifetimeSeconds
            = int(f.integer("refresh_token_lifetime_seconds", 1, 365 * 86400, a.refreshTokenLifetimeSeconds));
        if (!f.ok())
            return failWith(f.error());
    }

    if (const auto network = root.object("network")) {
        JsonFields f(*network, QStringLiteral("network"));
        config.clientSubnet = f.string("client_subnet", config.clientSubnet);
        config.dns = f.string("dns", config.dns);
        if (!f.ok())
            return failWith(f.error());
        // The pool is built just to validate the subnet and then discarded; the configuration
        // keeps the text.
        if (!AddressPool::fromCidr(config.clientSubnet))
            return failWith(QStringLiteral("'network.client_subnet' must be an IPv4 subnet "
                                           "a.b.c.d/n with n from 8 to 30"));
    }

    // Failures of fields read directly from root are not tested here; they surface at the first
    // root.ok() test, after the regions.
    config.maxDevicesPerUser = int(root.integer("max_devices_per_user", 1, 1000, config.maxDevicesPerUser));
    config.adminToken = root.string("admin_token", QString());

    if (const auto endpoints = root.array("endpoints")) {
        for (const QJsonValue &v : *endpoints) {
            if (!v.isString())
                return failWith(QStringLiteral("'endpoints' must hold strings"));
            config.endpoints.append(v.toString());
        }
    }

    if (const auto versions = root.object("versions")) {
        for (auto it = versions->begin(); it != versions->end(); ++it) {
            const QString where = QStringLiteral("versions.") + it.key();
            if (!it.value().isObject())
                return failWith(QStringLiteral("'%1' must be an object").arg(where));
            JsonFields f(it.value().toObject(), where);
            VersionConfig v;
            // value_or only supplies a placeholder so that reading can continue; f.ok() below
            // decides whether the entry is kept.
            v.latest = f.optionalString("latest", true).value_or(QString());
            v.downloadUrl = f.optionalString("download_url", true).value_or(QString());
            v.directUrl = f.string("direct_url", QString());
            v.required = f.boolean("required", false);
            // Lower-casing before the pattern test accepts digests in either case and stores one
            // spelling. 64 hex digits are the 32 bytes of a SHA-256 digest.
            v.sha256 = f.string("sha256", QString()).toLower();
            if (!f.ok())
                return failWith(f.error());
            static const QRegularExpression hexDigest(QStringLiteral("^[0-9a-f]{64}$"));
            if (!v.sha256.isEmpty() && !hexDigest.match(v.sha256).hasMatch())
                return failWith(QStringLiteral("'%1.sha256' must be 64 hex digits").arg(where));
            config.versions.insert(it.key(), v);
        }
    }

    // Detects duplicate regions here and serves as the list of known regions for the nodes below.
    QSet<QString> slugs;
    forEachObject(root, "regions", [&](JsonFields &f) {
        RegionConfig r;
        r.slug = f.optionalString("slug", true).value_or(QString());
        r.displayName = f.optionalString("display_name", true).value_or(QString());
        r.countryCode = f.optionalString("country_code", true).value_or(QString()).toUpper();
        r.pingHost = f.string("ping_host", QString());
        r.cities = f.string("cities", QString());
        r.sortOrder = int(f.integer("sort_order", -100000, 100000, 0));
        if (f.ok() && r.slug.isEmpty())
            f.fail(QStringLiteral("'%1' must not be empty").arg(f.path("slug")));
        if (f.ok() && slugs.contains(r.slug))
            f.fail(QStringLiteral("region '%1' is defined twice").arg(r.slug));
        // This also runs for an entry that just failed, which does no harm because root.ok() then
        // rejects the whole configuration.
        slugs.insert(r.slug);
        config.regions.push_back(r);
    });
    // Must come before the nodes: with a region missing after a failure, a node could be blamed
    // for naming an unknown region.
    if (!root.ok())
        return failWith(root.error());

    QSet<QString> nodeIds;
    forEachObject(root, "nodes", [&](JsonFields &f) {
        NodeConfig n;
        n.id = f.optionalString("id", true).value_or(QString());
        n.name = f.optionalString("name", true).value_or(QString());
        n.city = f.optionalString("city", true).value_or(QString());
        n.countryCode = f.optionalString("country_code", true).value_or(QString()).toUpper();
        n.regionSlug = f.optionalString("region", true).value_or(QString());
        n.publicKey = f.optionalString("public_key", true).value_or(QString());
        n.endpoint = f.optionalString("endpoint", true).value_or(QString());
        n.online = f.boolean("online", true);
        n.dns = f.string("dns", QString());
        if (const auto command = f.array("peer_command")) {
            for (const QJsonValue &part : *command) {
                if (!part.isString() || part.toString().isEmpty()) {
                    f.fail(QStringLiteral("'%1' must be a list of non-empty strings")
                               .arg(f.path("peer_command")));
                    // Leaves the inner loop only; the failure set on f makes the lambda return
                    // further down.
                    break;
                }
                n.peerCommand.append(part.toString());
            }
        }
        // The result can be ignored because the same state is tested through f.ok() on the next
        // line.
        readObfuscation(f, n.obfuscation);
        if (!f.ok())
            return;
        // The chain reports one problem per node, with the id checked first because two of the
        // later messages name the node by it.
        if (n.id.isEmpty())
            f.fail(QStringLiteral("'%1' must not be empty").arg(f.path("id")));
        else if (nodeIds.contains(n.id))
            f.fail(QStringLiteral("node '%1' is defined twice").arg(n.id));
        else if (!slugs.contains(n.regionSlug))
            f.fail(QStringLiteral("node '%1' names unknown region '%2'").arg(n.id, n.regionSlug));
        else if (!isWireGuardKey(n.publicKey))
            f.fail(QStringLiteral("'%1' must be a Base64 WireGuard key").arg(f.path("public_key")));
        else if (!isHostPort(n.endpoint))
            f.fail(QStringLiteral("'%1' must be host:port").arg(f.path("endpoint")));
        nodeIds.insert(n.id);
        config.nodes.push_back(n);
    });
    if (!root.ok())
        return failWith(root.error());

    if (const auto faults = root.array("faults")) {
        for (const QJsonValue &v : *faults) {
            QString faultError;
            // An entry that is not an object never reaches parseFaultRule, so faultError stays
            // empty and the general message is chosen below.
            const auto rule = v.isObject() ? parseFaultRule(v.toObject(), &faultError) : std::nullopt;
            if (!rule)
                return failWith(faultError.isEmpty() ? QStringLiteral("'faults' must hold objects")
                                                     : faultError);
            config.faults.push_back(*rule);
        }
    }

    // Catches a "faults" value of the wrong type, which yields no array and so skips the block
    // above.
    if (!root.ok())
        return failWith(root.error());
    return config;
}

std::optional<ServiceConfig> loadConfigFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // A configuration is a few kilobytes; refuse anything absurd rather than
    // reading it into memory.
    if (file.size() > 16 * 1024 * 1024) {
        if (error)
            *error = QStringLiteral("%1 is too large").arg(path);
        return std::nullopt;
    }
    // A separate string lets the path be put in front of the message, and leaves the caller's
    // error untouched on success.
    QString parseError;
    auto config = parseConfig(file.readAll(), &parseError);
    if (!config && error)
        *error = QStringLiteral("%1: %2").arg(path, parseError);
    return config;
}

} // namespace talvik::service
