#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace talvik {

// The credentials of one connection, as the backend hands them out and as they
// are cached for the next attempt. Immutable.
//
// The header values h1..h4 are unsigned 32-bit numbers and may exceed 2^31 - 1.
// The defaults 1..4 stand for a value the backend did not send; the
// configuration builder replaces them by the nodes' default headers.
class WgCredentials {
public:
    // The fields to replace in copyWith; unset fields keep their value.
    struct Patch {
        std::optional<QString> protocol {};
        std::optional<QString> serverPubkey {};
        std::optional<QString> endpoint {};
        std::optional<QString> clientIp {};
        std::optional<QString> dns {};
        std::optional<int> jc {};
        std::optional<int> jmin {};
        std::optional<int> jmax {};
        std::optional<int> s1 {};
        std::optional<int> s2 {};
        std::optional<quint32> h1 {};
        std::optional<quint32> h2 {};
        std::optional<quint32> h3 {};
        std::optional<quint32> h4 {};
        std::optional<QString> nodeId {};
        std::optional<QString> nodeName {};
        std::optional<QString> regionSlug {};
    };

    // A record with every default and empty required texts.
    WgCredentials() = default;

    // Reads the backend's JSON form. Optional keys that are missing or null take
    // their default; numbers may be reals and are truncated toward zero. Throws
    // ModelError naming the key when a required key (server_pubkey, endpoint,
    // client_ip) is missing or null, a key has the wrong JSON type, or a number
    // does not fit its field (h1..h4: 0..4294967295; the others: int).
    static WgCredentials fromJson(const QJsonObject &json);

    // All seventeen keys, numbers as JSON integers. QJsonObject keeps its keys
    // sorted by name, so the written text lists them alphabetically.
    QJsonObject toJson() const;

    WgCredentials copyWith(const Patch &patch) const;

    const QString &protocol() const { return m_protocol; }
    const QString &serverPubkey() const { return m_serverPubkey; }
    // Host and port joined by ":", exactly as received.
    const QString &endpoint() const { return m_endpoint; }
    // The client's tunnel address, written unchanged into the configuration.
    const QString &clientIp() const { return m_clientIp; }
    // Carried but unused: the DNS servers come from the user's settings.
    const QString &dns() const { return m_dns; }
    int jc() const { return m_jc; }
    int jmin() const { return m_jmin; }
    int jmax() const { return m_jmax; }
    int s1() const { return m_s1; }
    int s2() const { return m_s2; }
    quint32 h1() const { return m_h1; }
    quint32 h2() const { return m_h2; }
    quint32 h3() const { return m_h3; }
    quint32 h4() const { return m_h4; }
    const QString &nodeId() const { return m_nodeId; }
    const QString &nodeName() const { return m_nodeName; }
    const QString &regionSlug() const { return m_regionSlug; }

    bool operator==(const WgCredentials &) const = default;

private:
    QString m_protocol = QStringLiteral("wireguard");
    QString m_serverPubkey;
    QString m_endpoint;
    QString m_clientIp;
    QString m_dns = QStringLiteral("1.1.1.1");
    int m_jc = 0;
    int m_jmin = 0;
    int m_jmax = 0;
    int m_s1 = 0;
    int m_s2 = 0;
    quint32 m_h1 = 1;
    quint32 m_h2 = 2;
    quint32 m_h3 = 3;
    quint32 m_h4 = 4;
    QString m_nodeId;
    QString m_nodeName;
    QString m_regionSlug;
};

} // namespace talvik
