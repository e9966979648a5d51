/*
 * Covers the X25519 key pair of a device: deriving the public half, generating new pairs, and
 * choosing between a stored private key and a new pair. A published test pair serves as the known
 * answer, and generated pairs are checked by deriving their public half again. The last test puts
 * a private key in an in-memory store, runs the preparation through AuthService and checks both
 * the returned pair and the store.
 */
#include "services/auth_service.h"
#include "services/device_keys.h"

#include "platform/fake/memory_secure_store.h"

#include "wait_for.h"

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// RFC 7748, section 6.1: Alice's private and public key.
const QByteArray kRfcPrivate
    = QByteArray::fromHex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
const QByteArray kRfcPublic
    = QByteArray::fromHex("8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");

QByteArray decoded(const QString &base64)
{
    return QByteArray::fromBase64(base64.toLatin1());
}

// A pair is well-formed when both halves are 44-character Base64 texts of 32
// bytes and the public half belongs to the private half.
void expectConsistent(const DeviceKeyPair &keys)
{
    EXPECT_EQ(keys.publicKey.size(), 44);
    EXPECT_EQ(keys.privateKey.size(), 44);
    // 31, 32 and 33 bytes all encode to 44 Base64 characters, so the length alone proves little.
    // The padding rules out 33 bytes, which need none, and the decoded size rules out 31, which
    // end in two signs.
    EXPECT_TRUE(keys.privateKey.endsWith(QLatin1Char('=')));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(decoded(keys.privateKey).size(), 32);
    EXPECT_EQ(x25519PublicKey(decoded(keys.privateKey)), std::optional(decoded(keys.publicKey)));
}

} // namespace

TEST(DeviceKeys, DerivesTheRfc7748PublicKeyAndRefusesOtherLengths)
{
    EXPECT_EQ(x25519PublicKey(kRfcPrivate), std::optional(kRfcPublic));
    // One byte short and one too long: a key is neither padded nor cut to fit.
    EXPECT_EQ(x25519PublicKey(kRfcPrivate.left(31)), std::nullopt);
    EXPECT_EQ(x25519PublicKey(kRfcPrivate + '\0'), std::nullopt);

    const QString stored = QString::fromLatin1(kRfcPrivate.toBase64());
    const auto pair = deviceKeyPairFromStored(stored);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->publicKey, QString::fromLatin1(kRfcPublic.toBase64()));
    EXPECT_EQ(pair->privateKey, stored);
}

TEST(DeviceKeys, NewPairsAreRandomAndConsistent)
{
    const DeviceKeyPair first = generateDeviceKeyPair();
    const DeviceKeyPair second = generateDeviceKeyPair();
    expectConsistent(first);
    expectConsistent(second);
    EXPECT_NE(first.privateKey, second.privateKey);
    EXPECT_NE(first.publicKey, second.publicKey);
}

TEST(DeviceKeys, PreparationReusesOnlyAUsableStoredKeyAndStoresNothing)
{
    const QString rfcKey = QString::fromLatin1(kRfcPrivate.toBase64());
    struct Case {
        const char *name;
        std::optional<QString> stored;
        bool reuse;
        bool storeFails;
        bool reused;
    };
    // The line break row holds the right key, and Qt's default Base64 decoding skips the break and
    // yields its 32 bytes, so refusing it takes a check on the text itself.
    const Case cases[] = {
        {"stored key reused", rfcKey, true, false, true},
        {"reuse not asked", rfcKey, false, false, false},
        {"no key", std::nullopt, true, false, false},
        {"empty key", QString(), true, false, false},
        {"31 bytes", QString::fromLatin1(kRfcPrivate.left(31).toBase64()), true, false, false},
        {"33 bytes", QString::fromLatin1((kRfcPrivate + 'x').toBase64()), true, false, false},
        {"not Base64", QStringLiteral("not a key at all, just some words!!!!!!!!!="), true, false, false},
        {"Base64 with a line break", rfcKey.left(20) + QLatin1Char('\n') + rfcKey.mid(20), true, false,
         false},
        {"store unreadable", rfcKey, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemorySecureStore store;
        if (c.stored)
            store.values().insert(kPrivateKeyKey, *c.stored);
        const auto before = store.values();
        store.setFailing(c.storeFails);
        AuthService service(store);

        // A store that cannot be read must still end in a usable new pair, not in an error.
        const DeviceKeyPair keys = test::waitFor(prepareDeviceKeyPair(&service, c.reuse));
        expectConsistent(keys);
        if (c.reused) {
            EXPECT_EQ(keys.privateKey, rfcKey);
            EXPECT_EQ(keys.publicKey, QString::fromLatin1(kRfcPublic.toBase64()));
        } else {
            // Without a stored key this compares with an empty text.
            EXPECT_NE(keys.privateKey, c.stored.value_or(QString()));
            // Where the stored text holds the RFC key but must not be used, a matching public half
            // would reveal that it was.
            EXPECT_NE(keys.publicKey, QString::fromLatin1(kRfcPublic.toBase64()));
        }
        EXPECT_EQ(store.values(), before);
    }
}
