/*
 * Makes and recovers X25519 key pairs through OpenSSL and returns both halves as Base64 text. A
 * new pair comes from the key generator; for a stored private key the public half is derived
 * again. prepareDeviceKeyPair chooses between these two routes. Text that cannot be a key yields
 * nothing, while an OpenSSL failure throws DeviceKeyError.
 */
#include "services/device_keys.h"

#include "services/auth_service.h"
#include "services/wg_config.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace talvik {

namespace {

constexpr size_t kKeyLength = 32;

struct PkeyDeleter {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct PkeyContextDeleter {
    void operator()(EVP_PKEY_CTX *context) const { EVP_PKEY_CTX_free(context); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyDeleter>;
using PkeyContextPtr = std::unique_ptr<EVP_PKEY_CTX, PkeyContextDeleter>;

QByteArray rawPublicKey(EVP_PKEY *key)
{
    QByteArray bytes(kKeyLength, Qt::Uninitialized);
    // Holds the buffer's capacity going in and the number of bytes written coming out, hence the
    // second check after the call.
    size_t length = kKeyLength;
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char *>(bytes.data()), &length) != 1
        || length != kKeyLength)
        throw DeviceKeyError("cannot read the X25519 public key");
    return bytes;
}

// Private key bytes are wiped before their buffer is released.
struct WipedBytes {
    QByteArray bytes;
    ~WipedBytes()
    {
        if (!bytes.isEmpty())
            OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    }
};

} // namespace

DeviceKeyPair generateDeviceKeyPair()
{
    const PkeyContextPtr context(EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr));
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1)
        throw DeviceKeyError("cannot prepare X25519 key generation");
    EVP_PKEY *generated = nullptr;
    if (EVP_PKEY_keygen(context.get(), &generated) != 1 || !generated)
        throw DeviceKeyError("cannot generate an X25519 key pair");
    // The generated key belongs to the caller, so it gets an owner before anything below can
    // throw.
    const PkeyPtr key(generated);

    WipedBytes privateKey {QByteArray(kKeyLength, Qt::Uninitialized)};
    size_t length = kKeyLength;
    if (EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char *>(privateKey.bytes.data()),
                                     &length)
            != 1
        || length != kKeyLength)
        throw DeviceKeyError("cannot read the X25519 private key");
    return DeviceKeyPair {toWgBase64(rawPublicKey(key.get())), toWgBase64(privateKey.bytes)};
}

std::optional<QByteArray> x25519PublicKey(const QByteArray &privateKey)
{
    // Checked before OpenSSL sees the key, so 31 or 33 bytes yield nothing, and a null key below
    // means that the library failed.
    if (privateKey.size() != qsizetype(kKeyLength))
        return std::nullopt;
    const PkeyPtr key(EVP_PKEY_new_raw_private_key(
        EVP_PKEY_X25519, nullptr, reinterpret_cast<const unsigned char *>(privateKey.constData()),
        kKeyLength));
    if (!key)
        throw DeviceKeyError("cannot load the X25519 private key");
    return rawPublicKey(key.get());
}

std::optional<DeviceKeyPair> deviceKeyPairFromStored(const QString &storedPrivateKey)
{
    const auto decoded = QByteArray::fromBase64Encoding(storedPrivateKey.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns characters outside Latin-1 into "?", which the strict
    // decoder refuses, so such texts never reach the length check as keys.
    WipedBytes privateKey {decoded.decoded};
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    // Valid Base64 can still have the wrong length: "AAAA" decodes to 3 bytes and an empty text to
    // none, and both are refused here.
    const std::optional<QByteArray> publicKey = x25519PublicKey(privateKey.bytes);
    if (!publicKey)
        return std::nullopt;
    return DeviceKeyPair {toWgBase64(*publicKey), storedPrivateKey};
}

QCoro::Task<DeviceKeyPair> prepareDeviceKeyPair(AuthService *authService, bool reuse)
{
    // authService is used only on this branch; without reuse the pointer is never followed.
    if (reuse) {
        std::optional<DeviceKeyPair> stored;
        // Covers the store read as well as a DeviceKeyError from deriving the public half. Only a
        // failure to generate a new pair, outside this block, reaches the caller.
        try {
            const std::optional<QString> text = co_await authService->privateKey();
            if (text && !text->isEmpty())
                stored = deviceKeyPairFromStored(*text);
        } catch (const std::exception &) {
            // An unreadable store or an unusable key: a new pair follows.
        }
        if (stored)
            co_return *stored;
    }
    co_return generateDeviceKeyPair();
}

} // namespace talvik
