/*
 * Produces random bytes, digit codes and tokens, and hashes and compares secrets, all through
 * OpenSSL. The digit and token functions draw from randomBytes(), so a generator failure reaches
 * their callers as its exception.
 */
#include "secure_random.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace talvik::service {

QByteArray randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    // A count of zero skips the generator and gives an empty array.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1) {
        throw std::runtime_error("CSPRNG failure");
    }
    return out;
}

QString randomDigits(int digits)
{
    QString out;
    out.reserve(digits);
    while (out.size() < digits) {
        // Twice the digits needed, so one round is nearly always enough: for 6 digits, 12 bytes
        // are drawn and at least 6 must be below 250. Otherwise the loop draws again and keeps
        // what it has.
        const QByteArray chunk = randomBytes(digits * 2);
        for (char c : chunk) {
            const auto byte = static_cast<unsigned char>(c);
            // 250 is the largest multiple of 10 below 256; bytes above it
            // would favour the low digits.
            if (byte >= 250)
                continue;
            // For example, byte 137 gives '7'.
            out.append(QChar('0' + byte % 10));
            if (out.size() == digits)
                break;
        }
    }
    return out;
}

QString randomToken(int bytes)
{
    // Without padding, 32 bytes become 43 characters and 12 bytes become 16.
    return QString::fromLatin1(
        randomBytes(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

static QByteArray sha256(const QByteArray &data)
{
    QByteArray digest(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    SHA256(reinterpret_cast<const unsigned char *>(data.constData()), static_cast<size_t>(data.size()),
           reinterpret_cast<unsigned char *>(digest.data()));
    return digest;
}

QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(sha256(text.toUtf8()).toHex());
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    const QByteArray ha = sha256(a);
    const QByteArray hb = sha256(b);
    // Both digests have the same length, which CRYPTO_memcmp needs, whatever the input sizes were.
    return CRYPTO_memcmp(ha.constData(), hb.constData(), static_cast<size_t>(ha.size())) == 0;
}

} // namespace talvik::service
