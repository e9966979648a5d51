#pragma once

#include "ip_address.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

namespace talvik::helper {

// A configuration text that was refused; the message names the line and the
// reason and never contains a key's value.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Endpoint {
    QString host;                    // an IP literal (without brackets) or a host name
    std::uint16_t port = 0;
    std::optional<IpAddress> address; // set when host is an IP literal

    // "host:port", IPv6 literals in brackets.
    QString toString() const;
    bool operator==(const Endpoint &) const = default;
};

// The obfuscation values in the order of the configuration format.
struct ObfuscationValue {
    QString key;
    std::uint32_t value = 0;
    bool operator==(const ObfuscationValue &) const = default;
};

// A validated tunnel configuration: one interface, one peer.
struct TunnelConfig {
    QString privateKey; // Base64 of 32 bytes; never logged
    QList<Cidr> addresses;
    QList<IpAddress> dns;
    std::optional<int> mtu;
    QList<ObfuscationValue> obfuscation;
    QString peerPublicKey;
    QList<Cidr> allowedIps;
    Endpoint endpoint;
    std::optional<int> persistentKeepalive;
};

inline constexpr qsizetype kMaxConfigSize = 16 * 1024;
// Bounds that keep one start short: every network becomes a route, every
// address and server a line of the adapter's set-up.
inline constexpr qsizetype kMaxAllowedNetworks = 1024;
inline constexpr qsizetype kMaxAddresses = 16;
inline constexpr qsizetype kMaxDnsServers = 16;

// Parses the configuration text against the allow-list of keys and validates
// every value by its type. Throws ConfigError on the first refusal.
TunnelConfig parseTunnelConfig(const QString &text);

// Parses "host:port" or "[v6]:port"; nullopt when malformed.
std::optional<Endpoint> parseEndpoint(const QString &text);
bool isValidWgKey(const QString &text);

} // namespace talvik::helper
