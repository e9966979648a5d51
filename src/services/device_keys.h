#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace talvik {

class AuthService;

// The device's X25519 key pair as sent to and stored for the backend: both
// halves are 32 bytes in standard Base64 with padding (44 characters).
struct DeviceKeyPair {
    QString publicKey;
    QString privateKey;

    bool operator==(const DeviceKeyPair &) const = default;
};

// The crypto library could not make or use a key. The text never holds key
// material.
class DeviceKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new random key pair. Throws DeviceKeyError.
DeviceKeyPair generateDeviceKeyPair();

// The X25519 public key (RFC 7748) of a 32-byte private key; nothing for a key
// of any other length. Throws DeviceKeyError when the crypto library fails.
std::optional<QByteArray> x25519PublicKey(const QByteArray &privateKey);

// The key pair of a stored private key: its public half, and the stored text
// exactly as given. Nothing when the text is not standard Base64 or does not
// decode to exactly 32 bytes.
std::optional<DeviceKeyPair> deviceKeyPairFromStored(const QString &storedPrivateKey);

// The key pair to offer the backend when registering this device. With
// `reuse`, the stored private key is used when it is usable; in every other
// case (no key, a key that does not decode to 32 bytes, a store that cannot
// be read) a new pair is made. Nothing is stored: the caller keeps the key
// only once the backend has accepted it. Throws DeviceKeyError.
QCoro::Task<DeviceKeyPair> prepareDeviceKeyPair(AuthService *authService, bool reuse);

} // namespace talvik
