/*
 * Turns the tunnel settings into text for the secure store and back. Reading fetches six texts one
 * after another, parses them with the helpers here and lays the results over a default record
 * through copyWith; the setters go the other way, with one write per key. splitModeName supplies
 * the names for both directions, so what setSplit stores is what splitModeFromName recognises.
 */
#include "services/vpn_settings.h"

#include "platform/secure_store.h"

#include <limits>

namespace talvik {

namespace {

// The modes in their declared order, for the first-match lookup by name.
constexpr SplitMode kSplitModes[] = {SplitMode::All, SplitMode::Include, SplitMode::Exclude};

} // namespace

QString splitModeName(SplitMode mode)
{
    switch (mode) {
    case SplitMode::All:
        return QStringLiteral("all");
    case SplitMode::Include:
        return QStringLiteral("include");
    case SplitMode::Exclude:
        return QStringLiteral("exclude");
    }
    // Reached only by a value outside the enumerators; it gets the name of the mode that ignores
    // the network list.
    return QStringLiteral("all");
}

std::optional<SplitMode> splitModeFromName(const QString &name)
{
    // A new mode must also join kSplitModes: otherwise its stored name is not found here and
    // read() falls back to All.
    for (SplitMode mode : kSplitModes) {
        if (splitModeName(mode) == name)
            return mode;
    }
    return std::nullopt;
}

std::optional<int> parseDecimalInt(QStringView text)
{
    const QStringView digits = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < digits.size() && (digits[i] == u'-' || digits[i] == u'+')) {
        negative = digits[i] == u'-';
        ++i;
    }
    // Stops empty text, blanks and a lone sign, which would otherwise skip the loop and come out
    // as 0.
    if (i == digits.size())
        return std::nullopt;
    // Accumulated as a magnitude in 64 bits and checked against int's range at
    // every digit, so an overlong number cannot wrap around.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    long long magnitude = 0;
    for (; i < digits.size(); ++i) {
        const char16_t c = digits[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // For "2147483648" the last digit takes the magnitude past the limit of 2147483647, so
        // nothing is returned; with a minus in front the limit is one higher and the result is the
        // lowest int.
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

VpnSettings VpnSettings::copyWith(const Patch &patch) const
{
    // A set field replaces the old value even when it holds 0 or an empty text.
    VpnSettings copy = *this;
    if (patch.keepaliveSec)
        copy.m_keepaliveSec = *patch.keepaliveSec;
    if (patch.mtu)
        copy.m_mtu = *patch.mtu;
    if (patch.dnsPrimary)
        copy.m_dnsPrimary = *patch.dnsPrimary;
    if (patch.dnsBackup)
        copy.m_dnsBackup = *patch.dnsBackup;
    if (patch.splitMode)
        copy.m_splitMode = *patch.splitMode;
    if (patch.splitSubnets)
        copy.m_splitSubnets = *patch.splitSubnets;
    return copy;
}

QCoro::Task<VpnSettings> VpnSettingsService::read()
{
    // The store outlives the service's users; `this` is not touched after the
    // first suspension.
    SecureStore &store = m_store;

    const std::optional<QString> keepalive = co_await store.read(kKeepaliveKey);
    const std::optional<QString> mtu = co_await store.read(kMtuKey);
    const std::optional<QString> dnsPrimary = co_await store.read(kDnsPrimaryKey);
    const std::optional<QString> dnsBackup = co_await store.read(kDnsBackupKey);
    const std::optional<QString> splitMode = co_await store.read(kSplitModeKey);
    const std::optional<QString> splitSubnets = co_await store.read(kSplitSubnetsKey);

    QStringList subnets;
    for (const QString &part : splitSubnets.value_or(QString()).split(u',')) {
        const QString entry = part.trimmed();
        if (!entry.isEmpty())
            subnets.append(entry);
    }

    // Numbers and the mode have two fallbacks: the inner one covers a missing key, the outer one
    // text that does not parse. An MTU of "abc" becomes 0, while "-5" parses and is kept.
    co_return VpnSettings().copyWith({
        .keepaliveSec = parseDecimalInt(keepalive.value_or(QStringLiteral("25")))
                            .value_or(VpnSettings::kDefaultKeepaliveSec),
        .mtu = parseDecimalInt(mtu.value_or(QStringLiteral("0"))).value_or(VpnSettings::kDefaultMtu),
        // Stored DNS texts are used unchanged, an empty one included.
        .dnsPrimary = dnsPrimary.value_or(VpnSettings::kDefaultDnsPrimary),
        .dnsBackup = dnsBackup.value_or(VpnSettings::kDefaultDnsBackup),
        .splitMode = splitModeFromName(splitMode.value_or(QStringLiteral("all"))).value_or(SplitMode::All),
        .splitSubnets = subnets,
    });
}

QCoro::Task<> VpnSettingsService::setMtu(int mtu)
{
    co_await m_store.write(kMtuKey, QString::number(mtu));
}

QCoro::Task<> VpnSettingsService::setKeepalive(int seconds)
{
    co_await m_store.write(kKeepaliveKey, QString::number(seconds));
}

QCoro::Task<> VpnSettingsService::setDns(QString primary, QString backup)
{
    // Taken before the first suspension, so the second write does not go through `this`.
    SecureStore &store = m_store;
    co_await store.write(kDnsPrimaryKey, primary);
    co_await store.write(kDnsBackupKey, backup);
}

QCoro::Task<> VpnSettingsService::setSplit(SplitMode mode, QStringList subnets)
{
    SecureStore &store = m_store;
    co_await store.write(kSplitModeKey, splitModeName(mode));
    // An empty list is stored as an empty text, which read() turns back into an empty list.
    co_await store.write(kSplitSubnetsKey, subnets.join(u','));
}

} // namespace talvik
