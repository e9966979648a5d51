#pragma once

#include "faults.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace talvik::service {

// Obfuscation values handed to clients together with a node's credentials.
// The h values are 32-bit header magic numbers.
struct Obfuscation {
    qint64 jc = 0;
    qint64 jmin = 0;
    qint64 jmax = 0;
    qint64 s1 = 0;
    qint64 s2 = 0;
    qint64 h1 = 1;
    qint64 h2 = 2;
    qint64 h3 = 3;
    qint64 h4 = 4;
};

struct NodeConfig {
    QString id;
    QString name;
    QString city;
    QString countryCode; // upper-case
    QString regionSlug;
    QString publicKey; // the node's WireGuard public key, Base64 of 32 bytes
    QString endpoint; // "host:port" that clients send their tunnel traffic to
    bool online = true;
    QString dns; // empty: the service-wide default
    Obfuscation obfuscation;
    // The program and arguments that change the node's peers ("wg set IFACE"
    // run where the node lives); "peer KEY allowed-ips ADDRESS" or
    // "peer KEY remove" is appended. Empty: the node is not managed.
    QStringList peerCommand;
};

struct RegionConfig {
    QString slug;
    QString displayName;
    QString countryCode; // upper-case
    QString pingHost;
    QString cities; // empty: made from the cities of the region's nodes
    int sortOrder = 0;
};

struct VersionConfig {
    QString latest;
    QString downloadUrl;
    QString directUrl; // empty: not sent
    bool required = false;
    QString sha256; // the installer's SHA-256, 64 lower-case hex digits; empty: not sent
};

struct AuthSettings {
    int codeLifetimeSeconds = 600;
    int codeCooldownSeconds = 60;
    int codeMaxAttempts = 5;
    // Wrong codes one client (remote address) may send within the window,
    // whatever e-mail addresses they are for.
    int clientMaxWrongCodes = 20;
    int clientGuessWindowSeconds = 600;
    int accessTokenLifetimeSeconds = 900;
    int refreshTokenLifetimeSeconds = 30 * 24 * 3600;
};

struct ServiceConfig {
    AuthSettings auth;
    QString clientSubnet = QStringLiteral("10.66.0.0/16");
    QString dns = QStringLiteral("1.1.1.1");
    int maxDevicesPerUser = 20;
    QString adminToken; // empty: the admin endpoint is switched off
    QStringList endpoints;
    QMap<QString, VersionConfig> versions; // by platform
    std::vector<RegionConfig> regions;
    std::vector<NodeConfig> nodes;
    std::vector<FaultRule> faults;
};

// Reads and checks the whole configuration; any problem (wrong type, unknown
// region of a node, duplicate id, malformed key or endpoint) is an error that
// names the offending member, so a bad file stops the service at start.
std::optional<ServiceConfig> parseConfig(const QByteArray &json, QString *error);
std::optional<ServiceConfig> loadConfigFile(const QString &path, QString *error);

// True for standard Base64 that decodes to exactly 32 bytes: the form of
// WireGuard keys.
bool isWireGuardKey(const QString &text);
// The one Base64 text of a key's 32 bytes. Base64 leaves spare bits in its
// last character, so several texts decode to the same key: keys are stored
// and compared in this form. Empty for a text that is not a key.
QString canonicalWireGuardKey(const QString &text);

// "host:port" with a non-empty host and a port from 1 to 65535; an IPv6 host
// is written in brackets.
bool isHostPort(const QString &text);

} // namespace talvik::service
