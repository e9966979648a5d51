#pragma once

#include "services/vpn_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace talvik {

namespace detail {

// A network text that is not an IPv4 network. The text says what is wrong:
// "bad IPv4: <address>", "bad octet", "bad prefix", or "bad number: <part>"
// for a part that is not a decimal integer.
class V4FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One IPv4 network: a 32-bit network address (first octet in the most
// significant byte) with its host bits always cleared, and a prefix 0..32.
// All arithmetic is unsigned 32-bit.
class V4 {
public:
    // The network holding the address; host bits are cleared. Throws
    // V4FormatError("bad prefix") for a prefix outside 0..32.
    V4(quint32 address, int prefix);

    // Reads "a.b.c.d" or "a.b.c.d/p" (surrounding white space allowed; parts
    // after a second "/" are ignored). Throws V4FormatError.
    static V4 parse(const QString &text);

    // The mask of a prefix: 0 for /0, 255.255.255.0 for /24.
    static quint32 maskOf(int prefix);

    quint32 network() const { return m_network; }
    int prefix() const { return m_prefix; }
    quint32 mask() const { return maskOf(m_prefix); }
    // The last address of the block.
    quint32 end() const { return m_network | ~mask(); }
    // The block size, 2^(32 - prefix); needs 33 bits for /0.
    quint64 size() const { return quint64(1) << (32 - m_prefix); }

    // The lower and the upper half, or the block itself for a /32.
    QList<V4> split() const;

    // "10.0.0.0/8".
    QString toString() const;

    bool operator==(const V4 &) const = default;

private:
    quint32 m_network;
    int m_prefix;
};

} // namespace detail

// The AllowedIPs value for the split-tunnelling settings. Entries are trimmed,
// empty ones dropped, IPv6 entries (containing ":") and entries that are not
// IPv4 networks skipped silently. Mode all, or nothing usable, routes
// everything: "0.0.0.0/0, ::/0". Include lists the networks as parsed, in
// order, duplicates and overlaps kept. Exclude lists the blocks of the whole
// IPv4 space outside the networks, then "::/0": IPv6 networks cannot be
// excluded, so all IPv6 goes through the tunnel.
QString computeAllowedIPs(SplitMode mode, const QStringList &subnets);

// The networks that "all except" sends outside the tunnel, as the kill
// switch must let them out: the usable IPv4 networks of the list in exclude
// mode, none in the other modes.
QStringList excludedNetworks(SplitMode mode, const QStringList &subnets);

// The whole IPv4 space minus the excluded networks as CIDR blocks, sorted by
// network address. Blocks are found by halving 0.0.0.0/0 until each half lies
// inside an excluded network (dropped) or touches none (kept); at most 32
// blocks per excluded network. Overlapping exclusions need no special step.
QList<detail::V4> excludeFromAll(const QList<detail::V4> &excluded);

} // namespace talvik
