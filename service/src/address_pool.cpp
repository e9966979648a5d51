/*
 * Treats IPv4 addresses as 32-bit numbers, so that range checks and the search for a free one are
 * plain arithmetic, with text only at the edges. A pool starts in fromCidr; allocate, reserve and
 * release then share one ordered set of taken numbers. Saved addresses have to be reserved before
 * the first allocate, or a new device could be given one of them.
 */
#include "address_pool.h"

#include <QStringList>

namespace talvik::service {

AddressPool::AddressPool(quint32 network, int prefix)
    : m_network(network)
    , m_prefix(prefix)
{
}

std::optional<quint32> AddressPool::parseAddress(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    quint32 out = 0;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        bool ok = false;
        const uint octet = part.toUInt(&ok, 10);
        // toUInt accepts a leading '+'; an address has digits only.
        if (!ok || octet > 255 || !part.front().isDigit())
            return std::nullopt;
        out = (out << 8) | octet;
    }
    return out;
}

QString AddressPool::formatAddress(quint32 a)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(a >> 24)
        .arg((a >> 16) & 0xff)
        .arg((a >> 8) & 0xff)
        .arg(a & 0xff);
}

std::optional<AddressPool> AddressPool::fromCidr(const QString &cidr)
{
    const qsizetype slash = cidr.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    const auto address = parseAddress(cidr.left(slash));
    bool ok = false;
    const int prefix = cidr.mid(slash + 1).toInt(&ok);
    if (!address || !ok || prefix < 8 || prefix > 30)
        return std::nullopt;
    const quint32 mask = ~quint32(0) << (32 - prefix);
    return AddressPool(*address & mask, prefix);
}

// For a /24 this is network + 254; for a /30 it equals firstHost, which leaves a single address.
quint32 AddressPool::lastHost() const
{
    // The broadcast address is not handed out.
    return m_network + ((quint32(1) << (32 - m_prefix)) - 2);
}

int AddressPool::capacity() const
{
    return static_cast<int>(lastHost() - firstHost() + 1);
}

QString AddressPool::cidr() const
{
    return formatAddress(m_network) + QLatin1Char('/') + QString::number(m_prefix);
}

std::optional<QString> AddressPool::allocate()
{
    quint32 candidate = firstHost();
    // The set is sorted, so the walk can stop at the first gap: with .2, .3 and .5 taken,
    // candidate ends at .4.
    for (quint32 used : m_used) {
        if (used > candidate)
            break;
        if (used == candidate)
            ++candidate;
    }
    if (candidate > lastHost())
        return std::nullopt;
    m_used.insert(candidate);
    return formatAddress(candidate);
}

bool AddressPool::reserve(const QString &address)
{
    const auto a = parseAddress(address);
    if (!a || *a < firstHost() || *a > lastHost())
        return false;
    return m_used.insert(*a).second;
}

void AddressPool::release(const QString &address)
{
    // Text that is no address, or an address that is not taken, is ignored.
    if (const auto a = parseAddress(address))
        m_used.erase(*a);
}

} // namespace talvik::service
