/*
 * Turns the text of a tunnel configuration into a TunnelConfig, or throws ConfigError at the first
 * thing it cannot accept, so a caller never gets a half-read result. Each line is checked for
 * control characters, then taken as a blank, a comment, a section header or a key with its value.
 * A table gives the section, type and range of every accepted key, and the type picks the value
 * parser. Those parsers report failure through an empty or false result, and the line loop adds
 * the line number. What earlier lines said lives in local variables, so calls share no state.
 */
#include "tunnel_config.h"

#include <QByteArray>
#include <QSet>

#include <array>

namespace talvik::helper {

namespace {

// None holds until the first header; no key in the table belongs to it, so a key before any header
// is refused.
enum class Section { None, Interface, Peer };

// Chooses the case of the switch in parseTunnelConfig, and with it the parser and the field that
// is filled.
enum class ValueType { Key, Addresses, DnsServers, Networks, EndpointValue, Integer };

// min and max are inclusive and read for Integer keys alone; the other types leave them at 0.
struct KeySpec {
    const char *name;
    Section section;
    ValueType type;
    std::int64_t min = 0;
    std::int64_t max = 0;
};

// The only keys accepted, with their section and type. Anything else is
// refused: hooks run commands, and unknown keys may change the meaning of
// the configuration for the tools that read it.
const std::array<KeySpec, 17> kKeys {{
    {"PrivateKey", Section::Interface, ValueType::Key},
    {"Address", Section::Interface, ValueType::Addresses},
    {"DNS", Section::Interface, ValueType::DnsServers},
    {"MTU", Section::Interface, ValueType::Integer, 576, 9000},
    {"Jc", Section::Interface, ValueType::Integer, 0, 128},
    {"JMin", Section::Interface, ValueType::Integer, 0, 65535},
    {"JMax", Section::Interface, ValueType::Integer, 0, 65535},
    {"S1", Section::Interface, ValueType::Integer, 0, 65535},
    {"S2", Section::Interface, ValueType::Integer, 0, 65535},
    {"H1", Section::Interface, ValueType::Integer, 0, 4294967295LL},
    {"H2", Section::Interface, ValueType::Integer, 0, 4294967295LL},
    {"H3", Section::Interface, ValueType::Integer, 0, 4294967295LL},
    {"H4", Section::Interface, ValueType::Integer, 0, 4294967295LL},
    {"PublicKey", Section::Peer, ValueType::Key},
    {"AllowedIPs", Section::Peer, ValueType::Networks},
    {"Endpoint", Section::Peer, ValueType::EndpointValue},
    {"PersistentKeepalive", Section::Peer, ValueType::Integer, 0, 65535},
}};

// Keys of the wider configuration format that run commands or change how the
// interface is managed; named in the refusal so the reason is clear.
const std::array<const char *, 7> kHookKeys {
    "PostUp", "PreUp", "PostDown", "PreDown", "SaveConfig", "Table", "FwMark",
};

// Being noreturn, it lets callers dereference an optional or a pointer right after the check that
// calls this. The reason must not quote the line's text, which may hold a private key.
[[noreturn]] void refuse(int lineNumber, const QString &reason)
{
    throw ConfigError(QStringLiteral("configuration line %1: %2").arg(lineNumber).arg(reason).toStdString());
}

// Ignores case and returns a pointer into the static table, so it stays valid. Callers go on with
// the table's spelling, not the one in the text.
const KeySpec *findKey(const QString &name)
{
    for (const KeySpec &known : kKeys) {
        if (name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return &known;
    }
    return nullptr;
}

const char *hookKey(const QString &name)
{
    for (const char *hook : kHookKeys) {
        if (name.compare(QLatin1String(hook), Qt::CaseInsensitive) == 0)
            return hook;
    }
    return nullptr;
}

// Empty items are dropped, so "a, ,b" gives two items and "," gives none: a value that is not
// empty can still yield an empty list.
QStringList listItems(const QString &value)
{
    QStringList items;
    for (const QString &item : value.split(u',')) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items.append(trimmed);
    }
    return items;
}

// Accepts ASCII letters, digits and hyphens in labels of 1 to 63 characters. An empty label fails,
// so "a..b" and a name with a final dot are both refused.
bool isHostName(const QString &host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (const QString &label : host.split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label) {
            const char16_t u = c.unicode();
            const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
            if (!ok)
                return false;
        }
    }
    return true;
}

// Digits only: no sign, space or hex prefix. Ten digits are enough for 4294967295, and the largest
// such text, 9999999999, fits 64 bits, so the conversion cannot overflow. Range checks are left to
// the caller.
std::optional<std::int64_t> parseInteger(const QString &text)
{
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    for (const QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
    }
    return text.toLongLong();
}

} // namespace

// An IPv6 host gets brackets so that its own colons stay apart from the port's: "fd00::1" with
// port 51820 becomes "[fd00::1]:51820", the form parseEndpoint reads. A host name has no address
// and is written as it is.
QString Endpoint::toString() const
{
    const QString hostText = address && address->v6 ? u'[' + host + u']' : host;
    return hostText + u':' + QString::number(port);
}

bool isValidWgKey(const QString &text)
{
    if (text.size() != 44)
        return false;
    // 44 characters are 43 symbols and one "=". The symbols carry 258 bits for a 256-bit key, so
    // two bits are spare and four spellings decode to the same bytes; comparing with the
    // re-encoded text leaves one spelling per key.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Re-encoding catches non-canonical trailing bits as well.
    return decoded && decoded.decoded.size() == 32 && QString::fromLatin1(decoded.decoded.toBase64()) == text;
}

std::optional<Endpoint> parseEndpoint(const QString &text)
{
    QString host;
    QString portText;
    if (text.startsWith(u'[')) {
        // In "[fd00::1]:51820" the match is at 8, so the host is the 7 characters from 1 and the
        // port starts at 10.
        const qsizetype close = text.indexOf(QStringLiteral("]:"));
        if (close < 0)
            return std::nullopt;
        host = text.mid(1, close - 1);
        portText = text.mid(close + 2);
        // Brackets are for IPv6 alone; an IPv4 address or a name inside them is refused.
        const auto address = IpAddress::parse(host);
        if (!address || !address->v6)
            return std::nullopt;
    } else {
        // Exactly one colon is allowed here, so an IPv6 address without brackets is refused
        // instead of losing its last group to the port.
        const qsizetype colon = text.indexOf(u':');
        if (colon < 0 || colon != text.lastIndexOf(u':'))
            return std::nullopt;
        host = text.left(colon);
        portText = text.mid(colon + 1);
    }
    const auto port = parseInteger(portText);
    if (!port || *port < 1 || *port > 65535)
        return std::nullopt;
    Endpoint endpoint;
    endpoint.host = host;
    endpoint.port = static_cast<std::uint16_t>(*port);
    // Stays empty for a host name; no lookup is made here.
    endpoint.address = IpAddress::parse(host);
    if (!endpoint.address) {
        // A name made only of digits and dots is a malformed IPv4 address,
        // not a host name.
        bool numeric = true;
        // An empty host leaves this true as well, so ":51820" is refused.
        for (const QChar c : host)
            numeric = numeric && (c.isDigit() || c == u'.');
        if (numeric || !isHostName(host))
            return std::nullopt;
    }
    return endpoint;
}

TunnelConfig parseTunnelConfig(const QString &text)
{
    // Checked before the text is split, which bounds the work and the memory of everything below.
    if (text.size() > kMaxConfigSize)
        throw ConfigError("configuration is larger than 16 KiB");

    TunnelConfig config;
    Section section = Section::None;
    int interfaceCount = 0;
    int peerCount = 0;
    // Holds names in the table's spelling. One set serves both sections because no name occurs in
    // both, and it also answers the check for required keys at the end.
    QSet<QString> seen;

    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNumber = static_cast<int>(index) + 1;
        const QString &raw = lines.at(index);
        // Runs before trimming and before comments are skipped: trimming would hide a carriage
        // return at the end of a line, and comment lines must keep the rule too.
        for (const QChar c : raw) {
            // Tabs are ordinary white space; every other control character
            // (a carriage return included) could smuggle a line into the
            // text the tools read.
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f || c.category() == QChar::Other_Format
                || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                refuse(lineNumber, QStringLiteral("control character in the line"));
        }
        const QString line = raw.trimmed();
        // A "#" starts a comment only at the beginning of a line; after a value it is part of the
        // value, so "MTU = 1420 # note" is refused.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;

        if (line.startsWith(u'[')) {
            if (line.compare(QLatin1String("[Interface]"), Qt::CaseInsensitive) == 0) {
                section = Section::Interface;
                ++interfaceCount;
            } else if (line.compare(QLatin1String("[Peer]"), Qt::CaseInsensitive) == 0) {
                section = Section::Peer;
                ++peerCount;
            } else {
                refuse(lineNumber, QStringLiteral("unknown section"));
            }
            // Counted before the check, so the second header of a kind is refused even if the
            // first section was empty. The two sections may come in either order.
            if (interfaceCount > 1)
                refuse(lineNumber, QStringLiteral("more than one [Interface] section"));
            if (peerCount > 1)
                refuse(lineNumber, QStringLiteral("more than one [Peer] section"));
            continue;
        }

        // Splits at the first "=", so the padding at the end of a Base64 key stays in the value.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            refuse(lineNumber, QStringLiteral("expected \"key = value\""));
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();

        // Messages name a key only in the helper's own spelling: an unknown
        // "key" may be a value with its separator missing, such as a
        // private key after "PrivateKey " and before its final "=".
        if (const char *hook = hookKey(key))
            refuse(lineNumber, QStringLiteral("key %1 is not allowed").arg(QLatin1String(hook)));
        const KeySpec *known = findKey(key);
        if (!known)
            refuse(lineNumber, QStringLiteral("unknown key"));
        // With the table's spelling, "mtu" and "MTU" count as the same key below, and the exact
        // comparisons further down work.
        const QString name = QLatin1String(known->name);
        if (section == Section::None)
            refuse(lineNumber, QStringLiteral("key %1 outside a section").arg(name));
        if (known->section != section)
            refuse(lineNumber, QStringLiteral("key %1 does not belong in this section").arg(name));
        if (seen.contains(name))
            refuse(lineNumber, QStringLiteral("key %1 appears twice").arg(name));
        // Entered before the value is checked, but a bad value throws, so after the loop a name in
        // the set means its value was accepted.
        seen.insert(name);
        if (value.isEmpty())
            refuse(lineNumber, QStringLiteral("key %1 has no value").arg(name));

        switch (known->type) {
        // The section was already matched to the key, so it alone tells the private key from the
        // peer's public key.
        case ValueType::Key:
            if (!isValidWgKey(value))
                refuse(lineNumber, QStringLiteral("%1 is not a Base64 key of 32 bytes").arg(name));
            (section == Section::Interface ? config.privateKey : config.peerPublicKey) = value;
            break;
        case ValueType::Addresses:
        case ValueType::Networks: {
            QList<Cidr> networks;
            for (const QString &item : listItems(value)) {
                const auto cidr = Cidr::parse(item);
                if (!cidr)
                    refuse(lineNumber, QStringLiteral("%1 has an invalid address or network").arg(name));
                networks.append(*cidr);
            }
            // Catches a value of nothing but commas, which passed the check for an empty value
            // above.
            if (networks.isEmpty())
                refuse(lineNumber, QStringLiteral("key %1 has no value").arg(name));
            // Both lists are parsed alike; the type decides only the limit and the field they go
            // to.
            const qsizetype limit = known->type == ValueType::Addresses ? kMaxAddresses : kMaxAllowedNetworks;
            if (networks.size() > limit)
                refuse(lineNumber, QStringLiteral("%1 has more than %2 entries").arg(name).arg(limit));
            (known->type == ValueType::Addresses ? config.addresses : config.allowedIps) = networks;
            break;
        }
        case ValueType::DnsServers:
            for (const QString &item : listItems(value)) {
                const auto address = IpAddress::parse(item);
                if (!address)
                    refuse(lineNumber, QStringLiteral("DNS server is not an IP address"));
                config.dns.append(*address);
            }
            if (config.dns.size() > kMaxDnsServers)
                refuse(lineNumber, QStringLiteral("DNS has more than %1 entries").arg(kMaxDnsServers));
            break;
        case ValueType::EndpointValue: {
            const auto endpoint = parseEndpoint(value);
            if (!endpoint)
                refuse(lineNumber, QStringLiteral("Endpoint must be host:port with an IP address or a host name"));
            config.endpoint = *endpoint;
            break;
        }
        // The range check comes before the casts and keeps them lossless: the largest maximum in
        // the table, 4294967295, just fits 32 unsigned bits.
        case ValueType::Integer: {
            const auto number = parseInteger(value);
            if (!number || *number < known->min || *number > known->max)
                refuse(lineNumber,
                       QStringLiteral("%1 must be an integer from %2 to %3").arg(name).arg(known->min).arg(known->max));
            if (name == QLatin1String("MTU"))
                config.mtu = static_cast<int>(*number);
            else if (name == QLatin1String("PersistentKeepalive"))
                config.persistentKeepalive = static_cast<int>(*number);
            else
                config.obfuscation.append({name, static_cast<std::uint32_t>(*number)});
            break;
        }
        }
    }

    // What is absent has no line to point to, so these messages carry no line number.
    if (interfaceCount == 0)
        throw ConfigError("configuration has no [Interface] section");
    if (peerCount == 0)
        throw ConfigError("configuration has no [Peer] section");
    // These names must match the table's spelling exactly, as the set's lookup is case-sensitive.
    // The remaining keys are optional and leave their fields at the defaults of TunnelConfig.
    for (const char *required : {"PrivateKey", "Address", "PublicKey", "AllowedIPs", "Endpoint"}) {
        if (!seen.contains(QLatin1String(required)))
            throw ConfigError(QStringLiteral("configuration lacks %1").arg(QLatin1String(required)).toStdString());
    }
    return config;
}

} // namespace talvik::helper
