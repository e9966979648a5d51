/*
 * Turns a method, a target and a JSON body into an ApiRequest and hands it straight to
 * ApiRouter::handle(). send() serializes the body and passes it to sendRaw(), and the sign-in
 * helpers are built on send(). A sign-in code travels from the router into
 * RecordingMailbox::latest, where requestCode() picks it up for verify(). Tests steer the outcome
 * between requests through the shared members: they advance the clock, set a failing flag or
 * change the remote address.
 */
#pragma once

// A complete service in one object, with a hand-driven clock, a mailbox and a
// node side that record what they were given, and helpers to send requests
// without sockets.

#include "api_router.h"
#include "clock.h"
#include "config.h"
#include "mailbox.h"
#include "node_provisioner.h"
#include "secure_random.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace talvik::service::testing {

// Three regions: "de" with two online nodes and one offline, "nl" with one
// online node, "fi" with only an offline node.
inline QByteArray sampleConfigJson()
{
    return R"({
        "auth": {"code_lifetime_seconds": 300, "code_cooldown_seconds": 60, "code_max_attempts": 3,
                 "access_token_lifetime_seconds": 600, "refresh_token_lifetime_seconds": 3600},
        "network": {"client_subnet": "10.70.0.0/29", "dns": "9.9.9.9"},
        "max_devices_per_user": 3,
        "admin_token": "admin-secret",
        "endpoints": ["https://api.talvik.test/v1", "https://127.0.0.1:9/v1"],
        "versions": {"windows": {"latest": "1.4.2", "download_url": "https://dl.test/", "required": true}},
        "regions": [
            {"slug": "nl", "display_name": "Netherlands", "country_code": "nl", "sort_order": 2},
            {"slug": "de", "display_name": "Germany", "country_code": "de", "sort_order": 1, "ping_host": "de.test:443"},
            {"slug": "fi", "display_name": "Finland", "country_code": "fi", "sort_order": 3}
        ],
        "nodes": [
            {"id": "de-1", "name": "DE 1", "city": "Berlin", "country_code": "de", "region": "de",
             "public_key": "WkGlFUI9r2ntEeRRrUK7JjIIOsL93T8UQD3nD+E/k+o=", "endpoint": "198.51.100.1:51820",
             "jc": 4, "jmin": 40, "jmax": 70, "s1": 52, "s2": 46, "h1": 1425639874, "h2": 2106937210,
             "h3": 894563217, "h4": 3902145688},
            {"id": "de-2", "name": "DE 2", "city": "Frankfurt", "country_code": "de", "region": "de",
             "public_key": "z0dng1PZhS80NutzOticSwS3L6O4y/5Adgbu5B6odmQ=", "endpoint": "198.51.100.2:51820"},
            {"id": "de-3", "name": "DE 3", "city": "Munich", "country_code": "de", "region": "de",
             "public_key": "48eyxhxmdM9fD2A8qk76cr5N5EijcAfN6xYkQTXU530=", "endpoint": "198.51.100.3:51820",
             "online": false},
            {"id": "nl-1", "name": "NL 1", "city": "Amsterdam", "country_code": "nl", "region": "nl",
             "public_key": "uHcp086/E0pE4IOu3kgcw3qxFDuZM0XGYcPcakezTRk=", "endpoint": "198.51.100.4:51820",
             "dns": "10.70.0.1"},
            {"id": "fi-1", "name": "FI 1", "city": "Helsinki", "country_code": "fi", "region": "fi",
             "public_key": "gN65BkIKy1eCE9pP1wdc8ROUtkHLF2PfAqYdyYBz6EA=", "endpoint": "198.51.100.5:51820",
             "online": false}
        ]
    })";
}

inline ServiceConfig sampleConfig()
{
    QString error;
    auto config = parseConfig(sampleConfigJson(), &error);
    // ASSERT cannot be used in a function that returns a value. A parse error is recorded as a
    // failure and the caller goes on with a default configuration.
    EXPECT_TRUE(config) << error.toStdString();
    return config.value_or(ServiceConfig {});
}

// Stands in for mail delivery and keeps the codes where a test can read them.
class RecordingMailbox : public Mailbox {
public:
    bool deliver(const QString &email, const QString &code, Clock::TimePoint) override
    {
        // A failed delivery leaves latest and deliveries untouched, so a test can tell that
        // nothing was recorded.
        if (failing)
            return false;
        latest[email] = code;
        ++deliveries;
        return true;
    }
    // Holds one code for each address, and a newer code replaces the older. Keys are the addresses
    // just as the router passes them.
    std::map<QString, QString> latest;
    int deliveries = 0;
    bool failing = false;
};

// Records peer changes in call order instead of running a node's command.
class RecordingProvisioner : public NodeProvisioner {
public:
    struct Peer {
        QString nodeId;
        QString key;
        QString clientIp;
    };
    bool addPeer(const NodeConfig &node, const QString &key, const QString &clientIp) override
    {
        // A refused peer is not recorded. The flag has no effect on removePeer, which cannot
        // report failure.
        if (failing)
            return false;
        added.push_back({node.id, key, clientIp});
        return true;
    }
    void removePeer(const NodeConfig &node, const QString &key) override
    {
        // Removal is given no address, so clientIp stays empty in these entries.
        removed.push_back({node.id, key, {}});
    }
    std::vector<Peer> added;
    std::vector<Peer> removed;
    bool failing = false;
};

inline QString newDeviceKey()
{
    // 32 random bytes become 44 Base64 characters ending in one "=", the same form as the public
    // keys in the sample nodes. No private key belongs to it.
    return QString::fromLatin1(randomBytes(32).toBase64());
}

// What signIn() hands back. deviceKey is the key the harness made; the other fields come from the
// response and are empty if it lacks them.
struct SignedIn {
    QString accessToken;
    QString refreshToken;
    QString userId;
    QString deviceId;
    QString deviceKey;
};

class ServiceHarness {
public:
    // Pass a changed sampleConfig() to test other settings. The router is built with the harness's
    // own clock, mailbox and provisioner, so changes to them show in later requests.
    explicit ServiceHarness(ServiceConfig config = sampleConfig())
        : router(std::make_unique<ApiRouter>(config, clock, mailbox, provisioner))
    {
    }

    ApiResponse send(const std::string &method, const std::string &target, const QJsonObject &body = {},
                     const QString &token = {}, std::map<std::string, std::string> headers = {})
    {
        // An empty object is sent as no body at all, not as "{}"; use sendRaw() to send those two
        // characters.
        const std::string text = body.isEmpty() ? std::string() : QJsonDocument(body).toJson().toStdString();
        return sendRaw(method, target, text, token, std::move(headers));
    }

    ApiResponse sendRaw(const std::string &method, const std::string &target, const std::string &body,
                        const QString &token = {}, std::map<std::string, std::string> headers = {})
    {
        ApiRequest request;
        request.method = method;
        // Splits the target at the first "?": "/v1/credentials?region=de" gives that path and
        // region = "de". Without a "?" q is npos and substr takes the whole target.
        const auto q = target.find('?');
        request.path = target.substr(0, q);
        if (q != std::string::npos) {
            const QString query = QString::fromStdString(target.substr(q + 1));
            for (const QString &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
                const qsizetype eq = pair.indexOf(QLatin1Char('='));
                // A pair without "=" becomes a name with an empty value, because left(-1) returns
                // the whole string. Percent escapes are not decoded here.
                request.query.emplace(pair.left(eq).toStdString(),
                                      eq < 0 ? std::string() : pair.mid(eq + 1).toStdString());
            }
        }
        request.headers = std::move(headers);
        // Set after the caller's headers, so a token replaces an "authorization" entry given
        // there. No HTTP layer adjusts names here, so the key is written in lower case.
        if (!token.isEmpty())
            request.headers["authorization"] = "Bearer " + token.toStdString();
        request.body = body;
        request.remoteAddr = remote;
        return router->handle(request);
    }

    QString requestCode(const QString &email)
    {
        const auto r = send("POST", "/v1/auth/email/request", {{"email", email}});
        EXPECT_EQ(r.status, 200) << r.bodyText();
        return mailbox.latest[email.trimmed().toLower()];
    }

    ApiResponse verify(const QString &email, const QString &code, const QString &deviceKey = {})
    {
        // Without a device key the "device" object is left out entirely, which is a sign-in
        // without a device.
        QJsonObject body {{"email", email}, {"code", code}};
        if (!deviceKey.isEmpty())
            body.insert(
                "device",
                QJsonObject {{"name", "WINDOWS Device"}, {"platform", "windows"}, {"pubkey", deviceKey}});
        return send("POST", "/v1/auth/email/verify", body);
    }

    // Signs in with a fresh code and a new device key.
    SignedIn signIn(const QString &email)
    {
        SignedIn s;
        s.deviceKey = newDeviceKey();
        // requestCode() runs first, as an argument, so its code is in the mailbox before the
        // verify request is sent.
        const auto r = verify(email, requestCode(email), s.deviceKey);
        EXPECT_EQ(r.status, 200) << r.bodyText();
        const QJsonObject o = r.object();
        s.accessToken = o.value("access_token").toString();
        s.refreshToken = o.value("refresh_token").toString();
        s.userId = o.value("user").toObject().value("id").toString();
        s.deviceId = o.value("device_id").toString();
        // Past the cool-down, so the next code for this address can be asked for.
        clock.advance(std::chrono::seconds(61));
        // Each sign-in costs 61 of the 600 seconds an access token lives, so tokens from earlier
        // calls age with every further one.
        return s;
    }

    // The caller's address for the requests that follow.
    std::string remote = "127.0.0.1";
    // These three must stay above router: members are built in this order, and the router's
    // constructor is given them. They are also destroyed after it.
    ManualClock clock;
    RecordingMailbox mailbox;
    RecordingProvisioner provisioner;
    std::unique_ptr<ApiRouter> router;
};

inline QString errorCode(const ApiResponse &r)
{
    // Gives an empty string when the response has no error_code.
    return r.object().value("error_code").toString();
}

} // namespace talvik::service::testing
