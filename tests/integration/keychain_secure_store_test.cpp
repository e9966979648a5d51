#include "platform/qt/keychain_secure_store.h"

#include "secure_store_contract.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>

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

namespace {

bool secretServiceLibraryLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libsecret-1.so");
}

} // namespace

// The Secret Service's library is loaded on a worker when a store is made, so
// the first job on the main thread finds it there; no job has run here.
TEST(KeychainSecureStoreLoading, LoadsTheSecretServiceLibraryOnAWorkerWhenMade)
{
    ASSERT_FALSE(secretServiceLibraryLoaded()) << "loaded before any store was made";
    KeychainSecureStore store(QStringLiteral("Talvik VPN integration test"));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(secretServiceLibraryLoaded());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
