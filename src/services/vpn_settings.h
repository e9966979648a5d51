#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvik {

class SecureStore;

// How the split-tunnelling networks are used.
enum class SplitMode {
    All, // every address goes through the tunnel; the network list is ignored
    Include, // only the listed IPv4 networks go through the tunnel
    Exclude, // everything except the listed IPv4 networks goes through the tunnel
};

// The stored name of a mode: "all", "include", "exclude".
QString splitModeName(SplitMode mode);
// The first mode whose name equals the text exactly (case matters), or nothing.
std::optional<SplitMode> splitModeFromName(const QString &name);

// Parses a decimal integer: an optional sign and at least one ASCII digit,
// optionally surrounded by white space, and within the range of int.
// Anything else gives nothing. Used for every stored or typed number of the
// tunnel settings and of network texts, so they all accept the same forms.
std::optional<int> parseDecimalInt(QStringView text);

// The user's tunnel settings as one immutable record. A fresh record is read
// for every connection; a change takes effect at the next one.
class VpnSettings {
public:
    static constexpr int kDefaultKeepaliveSec = 25;
    static constexpr int kDefaultMtu = 0;
    static inline const QString kDefaultDnsPrimary = QStringLiteral("1.1.1.1");
    static inline const QString kDefaultDnsBackup = QStringLiteral("1.0.0.1");

    // The fields to replace in copyWith; unset fields keep their value.
    struct Patch {
        std::optional<int> keepaliveSec {};
        std::optional<int> mtu {};
        std::optional<QString> dnsPrimary {};
        std::optional<QString> dnsBackup {};
        std::optional<SplitMode> splitMode {};
        std::optional<QStringList> splitSubnets {};
    };

    // A record with every default.
    VpnSettings() = default;

    // Persistent-keepalive interval in seconds; 0 or less means none.
    int keepaliveSec() const { return m_keepaliveSec; }
    // Tunnel MTU; 0 or less lets the tunnel choose its own.
    int mtu() const { return m_mtu; }
    const QString &dnsPrimary() const { return m_dnsPrimary; }
    const QString &dnsBackup() const { return m_dnsBackup; }
    SplitMode splitMode() const { return m_splitMode; }
    // Network texts as entered ("10.0.0.0/8"): trimmed, no empty entries, in stored order.
    const QStringList &splitSubnets() const { return m_splitSubnets; }

    VpnSettings copyWith(const Patch &patch) const;

    bool operator==(const VpnSettings &) const = default;

private:
    int m_keepaliveSec = kDefaultKeepaliveSec;
    int m_mtu = kDefaultMtu;
    QString m_dnsPrimary = kDefaultDnsPrimary;
    QString m_dnsBackup = kDefaultDnsBackup;
    SplitMode m_splitMode = SplitMode::All;
    QStringList m_splitSubnets;
};

// Reads and writes the tunnel settings in the secure store, one key per field,
// every value as text. It keeps no state and caches nothing: every read goes to
// the store, so a change made anywhere is seen by the next read.
class VpnSettingsService {
public:
    static inline const QString kKeepaliveKey = QStringLiteral("vpn_keepalive_sec");
    static inline const QString kMtuKey = QStringLiteral("vpn_mtu");
    static inline const QString kDnsPrimaryKey = QStringLiteral("vpn_dns_primary");
    static inline const QString kDnsBackupKey = QStringLiteral("vpn_dns_backup");
    static inline const QString kSplitModeKey = QStringLiteral("vpn_split_mode");
    static inline const QString kSplitSubnetsKey = QStringLiteral("vpn_split_subnets");

    explicit VpnSettingsService(SecureStore &store)
        : m_store(store)
    {
    }

    // Reads the six keys and builds the record. A missing or malformed value
    // gives its default; only a failure of the store itself (SecureStoreError)
    // is passed on.
    QCoro::Task<VpnSettings> read();

    // The setters check nothing (the settings pages do) and complete when the
    // store has accepted the write. They throw SecureStoreError.
    QCoro::Task<> setMtu(int mtu);
    QCoro::Task<> setKeepalive(int seconds);
    // Writes the primary server, then the backup. An empty text is stored as such.
    QCoro::Task<> setDns(QString primary, QString backup);
    // Writes the mode's name, then the networks joined with "," (no blanks added).
    QCoro::Task<> setSplit(SplitMode mode, QStringList subnets);

private:
    SecureStore &m_store;
};

} // namespace talvik
