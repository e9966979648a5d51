#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace talvik::helper {

// An IPv4 or IPv6 address parsed with the strict rules of inet_pton: no
// shortened IPv4 forms, no zone suffixes, no surrounding spaces.
struct IpAddress {
    bool v6 = false;
    std::array<std::uint8_t, 16> bytes {};

    static std::optional<IpAddress> parse(const QString &text);
    // The canonical text form ("10.0.0.1", "fd00::1").
    QString toString() const;
    int maxPrefix() const { return v6 ? 128 : 32; }

    bool operator==(const IpAddress &) const = default;
};

// A network in CIDR notation. An address without "/prefix" is a host network.
struct Cidr {
    IpAddress address;
    int prefix = 0;

    static std::optional<Cidr> parse(const QString &text);
    QString toString() const;
    // The same network with the host bits cleared ("10.1.2.3/8" -> "10.0.0.0/8").
    Cidr masked() const;
    // Whether the network holds the address (of the same family).
    bool contains(const IpAddress &other) const;
    // Whether the two networks share any address: one holds the other.
    bool overlaps(const Cidr &other) const;

    bool operator==(const Cidr &) const = default;
};

} // namespace talvik::helper
