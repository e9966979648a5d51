#pragma once

#include <QString>

#include <optional>
#include <set>

namespace talvik::service {

// Hands out the tunnel addresses of devices from one IPv4 subnet. The first
// host address is kept back for the nodes' side of the tunnel; every other
// host address goes to at most one device.
class AddressPool {
public:
    // Accepts "a.b.c.d/prefix" with a prefix from 8 to 30.
    static std::optional<AddressPool> fromCidr(const QString &cidr);

    // The lowest free address as "a.b.c.d", or nothing when the pool is full.
    std::optional<QString> allocate();
    // Marks an address as taken (used when restoring saved state); false when
    // it lies outside the pool or is already taken.
    bool reserve(const QString &address);
    void release(const QString &address);

    int capacity() const;
    QString cidr() const;

    static std::optional<quint32> parseAddress(const QString &text);
    static QString formatAddress(quint32 address);

private:
    AddressPool(quint32 network, int prefix);
    quint32 firstHost() const { return m_network + 2; }
    quint32 lastHost() const;

    quint32 m_network = 0;
    int m_prefix = 0;
    std::set<quint32> m_used;
};

} // namespace talvik::service
