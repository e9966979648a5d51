#include "platform/qt/keychain_secure_store.h"

#include "secure_store_contract.h"
#include "wait_for.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace talvik;

// Runs inside a private D-Bus session with its own keyring (see
// with_private_keyring.sh).
TEST(KeychainSecureStore, KeepsTheSecureStoreContractOnARealSecretService)
{
    KeychainSecureStore store(QStringLiteral("Talvik VPN integration test"));
    checkSecureStoreContract(store);
}

// Runs with a session bus address that leads nowhere: no vault at all, which
// the failure says (the user is told what is missing).
TEST(KeychainSecureStoreWithoutVault, RaisesInsteadOfFallingBackToPlainText)
{
    KeychainSecureStore store(QStringLiteral("Talvik VPN integration test"));
    EXPECT_THROW(test::waitFor(store.write("device_id", "d-1")), SecureStoreMissing);
    EXPECT_THROW(test::waitFor(store.read("device_id")), SecureStoreMissing);
    EXPECT_THROW(test::waitFor(store.remove("device_id")), SecureStoreMissing);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
