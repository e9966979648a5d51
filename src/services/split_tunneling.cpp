#include "services/split_tunneling.h"

#include <algorithm>

namespace talvik {

namespace detail {

namespace {

int parseNumber(QStringView part)
{
    const std::optional<int> value = parseDecimalInt(part);
    if (!value)
        throw V4FormatError("bad number: " + part.toString().toStdString());
    return *value;
}

} // namespace

V4::V4(quint32 address, int prefix)
    : m_network(0)
    , m_prefix(prefix)
{
    if (prefix < 0 || prefix > 32)
        throw V4FormatError("bad prefix");
    m_network = address & maskOf(prefix);
}

quint32 V4::maskOf(int prefix)
{
    // A shift by 32 is undefined for a 32-bit value, hence the special case.
    return prefix <= 0 ? 0u : prefix >= 32 ? 0xFFFFFFFFu : 0xFFFFFFFFu << (32 - prefix);
}

V4 V4::parse(const QString &text)
{
    const QStringList slashParts = text.trimmed().split(u'/');
    const QString &address = slashParts.first();

    // Every part is read before the count is checked, so "1.x.3" is a bad
    // number rather than a bad address.
    QList<int> octets;
    for (const QString &part : address.split(u'.'))
        octets.append(parseNumber(part));
    if (octets.size() != 4)
        throw V4FormatError("bad IPv4: " + address.toStdString());
    for (int octet : octets) {
        if (octet < 0 || octet > 255)
            throw V4FormatError("bad octet");
    }

    const int prefix = slashParts.size() > 1 ? parseNumber(slashParts.at(1)) : 32;
    if (prefix < 0 || prefix > 32)
        throw V4FormatError("bad prefix");

    const quint32 value
        = quint32(octets[0]) << 24 | quint32(octets[1]) << 16 | quint32(octets[2]) << 8 | quint32(octets[3]);
    return V4(value, prefix);
}

QList<V4> V4::split() const
{
    if (m_prefix >= 32)
        return {*this};
    const int halfPrefix = m_prefix + 1;
    // The upper half's network bit is clear in this block's network, so the
    // sum stays within 32 bits.
    return {V4(m_network, halfPrefix), V4(m_network + (quint32(1) << (32 - halfPrefix)), halfPrefix)};
}

QString V4::toString() const
{
    return QStringLiteral("%1.%2.%3.%4/%5")
        .arg(m_network >> 24)
        .arg((m_network >> 16) & 0xFF)
        .arg((m_network >> 8) & 0xFF)
        .arg(m_network & 0xFF)
        .arg(m_prefix);
}

} // namespace detail

using detail::V4;

QList<V4> excludeFromAll(const QList<V4> &excluded)
{
    enum class Verdict { Keep, Drop, Split };

    QList<V4> result;
    QList<V4> stack {V4(0, 0)};
    while (!stack.isEmpty()) {
        const V4 block = stack.takeLast();

        // The first excluded network that touches the block decides. CIDR
        // blocks are either disjoint or nested, so these two tests cover every
        // overlap; a block equal to an excluded network is dropped.
        Verdict verdict = Verdict::Keep;
        for (const V4 &e : excluded) {
            if (block.network() >= e.network() && block.end() <= e.end()) {
                verdict = Verdict::Drop;
                break;
            }
            if (e.network() >= block.network() && e.end() <= block.end()) {
                verdict = Verdict::Split;
                break;
            }
        }

        if (verdict == Verdict::Drop)
            continue;
        if (verdict == Verdict::Split && block.prefix() < 32) {
            // Lower half first, so the upper half is taken next.
            stack.append(block.split());
            continue;
        }
        result.append(block);
    }

    std::sort(result.begin(), result.end(),
              [](const V4 &a, const V4 &b) { return a.network() < b.network(); });
    return result;
}

namespace {

// The usable IPv4 networks of the list, in order: entries trimmed, empty and
// IPv6 entries (not supported) and malformed ones skipped; the settings page
// checks entries as they are typed.
QList<V4> usableNetworks(const QStringList &subnets)
{
    QList<V4> networks;
    for (const QString &subnet : subnets) {
        const QString entry = subnet.trimmed();
        if (entry.isEmpty() || entry.contains(u':'))
            continue;
        try {
            networks.append(V4::parse(entry));
        } catch (const detail::V4FormatError &) {
        }
    }
    return networks;
}

QStringList texts(const QList<V4> &blocks)
{
    QStringList result;
    result.reserve(blocks.size());
    for (const V4 &block : blocks)
        result.append(block.toString());
    return result;
}

} // namespace

QString computeAllowedIPs(SplitMode mode, const QStringList &subnets)
{
    static const QString routeEverything = QStringLiteral("0.0.0.0/0, ::/0");

    const QList<V4> networks = usableNetworks(subnets);
    if (mode == SplitMode::All || networks.isEmpty())
        return routeEverything;
    if (mode == SplitMode::Include)
        return texts(networks).join(QStringLiteral(", "));
    // IPv6 cannot be excluded, so all of it goes through the tunnel rather
    // than around it.
    QStringList blocks = texts(excludeFromAll(networks));
    blocks.append(QStringLiteral("::/0"));
    return blocks.join(QStringLiteral(", "));
}

QStringList excludedNetworks(SplitMode mode, const QStringList &subnets)
{
    return mode == SplitMode::Exclude ? texts(usableNetworks(subnets)) : QStringList();
}

} // namespace talvik
