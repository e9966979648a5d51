/*
 * Parses, prints and compares IP addresses and networks. An IPv4 address fills the first four
 * bytes and leaves the other twelve zero, which lets the defaulted equality and the bit loop of
 * masked serve both families. contains and overlaps both come down to comparing masked addresses.
 */
#include "ip_address.h"

#include <arpa/inet.h>

namespace talvik::helper {

std::optional<IpAddress> IpAddress::parse(const QString &text)
{
    // Only printable ASCII can form an address; anything else is refused
    // before the text reaches the C parser.
    for (const QChar c : text) {
        // This also refuses an embedded NUL, at which inet_pton would stop reading and accept the
        // part before it.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return std::nullopt;
    }
    const QByteArray latin = text.toLatin1();
    IpAddress address;
    if (inet_pton(AF_INET, latin.constData(), address.bytes.data()) == 1)
        return address;
    if (inet_pton(AF_INET6, latin.constData(), address.bytes.data()) == 1) {
        address.v6 = true;
        return address;
    }
    return std::nullopt;
}

QString IpAddress::toString() const
{
    char buffer[INET6_ADDRSTRLEN] = {};
    inet_ntop(v6 ? AF_INET6 : AF_INET, bytes.data(), buffer, sizeof buffer);
    return QString::fromLatin1(buffer);
}

std::optional<Cidr> Cidr::parse(const QString &text)
{
    const qsizetype slash = text.indexOf(u'/');
    const auto address = IpAddress::parse(slash < 0 ? text : text.left(slash));
    if (!address)
        return std::nullopt;
    Cidr cidr {*address, address->maxPrefix()};
    if (slash >= 0) {
        const QString prefixText = text.mid(slash + 1);
        // Digits only: toInt alone would accept a sign or spaces.
        if (prefixText.isEmpty() || prefixText.size() > 3)
            return std::nullopt;
        for (const QChar c : prefixText) {
            if (!c.isDigit() || c.unicode() > 0x7f)
                return std::nullopt;
        }
        // At most three digits reach toInt, so it cannot overflow; 999 is then refused by the
        // range check.
        cidr.prefix = prefixText.toInt();
        if (cidr.prefix > address->maxPrefix())
            return std::nullopt;
    }
    return cidr;
}

QString Cidr::toString() const
{
    return address.toString() + u'/' + QString::number(prefix);
}

Cidr Cidr::masked() const
{
    Cidr network = *this;
    for (int bit = prefix; bit < address.maxPrefix(); ++bit)
        network.address.bytes[bit / 8] &= static_cast<std::uint8_t>(~(0x80u >> (bit % 8)));
    return network;
}

bool Cidr::contains(const IpAddress &other) const
{
    if (other.v6 != address.v6)
        return false;
    return Cidr {other, prefix}.masked().address == masked().address;
}

bool Cidr::overlaps(const Cidr &other) const
{
    // The wider network has the shorter prefix and is the only one that can hold the other.
    return prefix <= other.prefix ? contains(other.address) : other.contains(address);
}

} // namespace talvik::helper
