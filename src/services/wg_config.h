#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <stdexcept>

namespace talvik {

class VpnSettings;
class WgCredentials;

// The header values H1..H4 the nodes expect when the backend sends none (the
// credentials then carry 1..4). Distinct unsigned 32-bit numbers, each 5 or
// more; the local backend service uses the same set.
inline constexpr std::array<quint32, 4> kDefaultHeaderValues {1489376920u, 2915201836u, 3782917465u,
                                                              4021366118u};

// A value that would break the line format of the configuration text: it holds
// a line break or another control character. The text names the field, never
// the value, which may be a secret.
class UnsafeConfigValue : public std::runtime_error {
public:
    enum class Kind {
        Credentials, // a value of the credentials, or the private key
        DnsSetting, // a DNS server of the user's settings
    };

    UnsafeConfigValue(Kind kind, const QString &field);

    Kind kind() const { return m_kind; }
    // "endpoint", "server_pubkey", "client_ip", "wg_private_key",
    // "vpn_dns_primary" or "vpn_dns_backup".
    const QString &field() const { return m_field; }

private:
    Kind m_kind;
    QString m_field;
};

// The tunnel configuration text for one connection: interface with the
// obfuscation parameters, then the one peer. Every line ends with "\n". The MTU
// line appears only for an MTU above 0, the keepalive line only for an
// interval of 1 s or more. Zero obfuscation values take the defaults
// Jc 4, JMin 40, JMax 70, S1 86, S2 39; header values below 5 take
// kDefaultHeaderValues. The credentials' own DNS field is not used.
// Throws UnsafeConfigValue for a value that would break the format.
QString buildWgConfig(const WgCredentials &credentials, const QString &privateKey,
                      const VpnSettings &settings);

// Standard Base64 (RFC 4648) with padding and no line breaks; a 32-byte key
// gives 44 characters.
QString toWgBase64(const QByteArray &bytes);

} // namespace talvik
