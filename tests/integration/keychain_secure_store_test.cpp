#include "platform/qt/keychain_secure_store.h"

#include "secure_store_contract.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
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

namespace {

// The encrypted sessions open on the Secret Service: the children of its
// session folder. The private keyring serves this process alone.
qsizetype openSessions()
{
    const QDBusMessage introspect = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets/session"),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QDBusReply<QString> reply = QDBusConnection::sessionBus().call(introspect);
    EXPECT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
    return reply.value().count(QStringLiteral("<node name="));
}

} // namespace

// Each runs first in a process of its own, inside a private keyring: the
// session a store opens lasts as long as the process.
// Making a store opens the session on a worker, with no job run.
TEST(KeychainSecureStoreSession, OpensTheSessionOnAWorkerWhenMade)
{
    ASSERT_EQ(openSessions(), 0);
    KeychainSecureStore store(QStringLiteral("Talvik VPN integration test"));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(openSessions(), 1);
}

// Jobs started at once, as a command reads its device id the moment it has a
// store, wait for that session rather than open one of their own.
TEST(KeychainSecureStoreSessionShared, JobsStartedAtOnceUseTheWorkersSession)
{
    ASSERT_EQ(openSessions(), 0);
    KeychainSecureStore store(QStringLiteral("Talvik VPN integration test"));
    EXPECT_EQ(test::waitFor(store.read(QStringLiteral("device_id"))), std::nullopt);
    test::waitFor(store.write(QStringLiteral("device_id"), QStringLiteral("d-1")));
    EXPECT_EQ(test::waitFor(store.read(QStringLiteral("device_id"))), QStringLiteral("d-1"));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(openSessions(), 1);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
