/*
 * Checks a per-directory lock that lets one front end run at a time, and the request by which a
 * second launch asks the running client to show itself. Each test works in its own temporary
 * directory, so locks and sockets of different tests never meet. Contenders are two objects in one
 * process, or a forked child when the holder has to die without running destructors. The show
 * request blocks its caller, so that test sends it from another thread while the main thread pumps
 * Qt events.
 */
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

using namespace talvik;

namespace {

// Another process of the same user that takes the lock as `role` and keeps it
// until it is killed.
pid_t holdLockInChild(const QString &directory, const QString &role)
{
    // The pipe carries one byte from child to parent, so the parent does not go on before the
    // child has tried the lock.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        // Built after the fork, so the lock is taken by the child process and not by the test
        // itself.
        SingleInstance holder(role, directory);
        const char acquired = holder.tryAcquire() ? '1' : '0';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &acquired, 1);
        // The child must never return from here, or it would run the remaining tests a second
        // time.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    // If the child dies before writing, read meets end of file and this '0' stands, which gives
    // -1. That works because the parent has already closed its own write end.
    char acquired = '0';
    [[maybe_unused]] const ssize_t read = ::read(ready[0], &acquired, 1);
    ::close(ready[0]);
    return acquired == '1' ? child : -1;
}

// Waiting matters as much as the signal: when this returns, the process is dead and reaped, so the
// next tryAcquire cannot meet it still running.
void killChild(pid_t child)
{
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(SingleInstance, SecondFrontEndIsRefusedAndLearnsTheHoldersRole)
{
    QTemporaryDir directory;
    SingleInstance client(QStringLiteral("client"), directory.path());
    ASSERT_TRUE(client.tryAcquire());
    EXPECT_TRUE(client.tryAcquire()); // asking again keeps it

    SingleInstance cli(QStringLiteral("cli"), directory.path());
    EXPECT_FALSE(cli.tryAcquire());
    // The refused side learns the role from the holder, so this reads "client" although cli was
    // built with its own role.
    EXPECT_EQ(cli.holderRole(), "client");
}

TEST(SingleInstance, LockOfAnotherProcessHoldsUntilThatProcessIsKilled)
{
    QTemporaryDir directory;
    const pid_t holder = holdLockInChild(directory.path(), QStringLiteral("cli"));
    ASSERT_GT(holder, 0);

    SingleInstance client(QStringLiteral("client"), directory.path());
    EXPECT_FALSE(client.tryAcquire());
    EXPECT_EQ(client.holderRole(), "cli");

    // Killed without a chance to clean up: its lock file stays behind but no
    // longer blocks.
    killChild(holder);
    EXPECT_TRUE(client.tryAcquire());
}

TEST(SingleInstance, LockIsFreeAgainOnceItsHolderIsGone)
{
    QTemporaryDir directory;
    {
        // The inner scope ends the holder's life by its destructor, the orderly counterpart of the
        // killed process above.
        SingleInstance first(QStringLiteral("cli"), directory.path());
        ASSERT_TRUE(first.tryAcquire());
    }
    SingleInstance second(QStringLiteral("client"), directory.path());
    EXPECT_TRUE(second.tryAcquire());
}

TEST(SingleInstance, RunningClientAnswersAShowRequest)
{
    QTemporaryDir directory;
    SingleInstance running(QStringLiteral("client"), directory.path());
    ASSERT_TRUE(running.tryAcquire());
    QSignalSpy shown(&running, &SingleInstance::showRequested);

    SingleInstance second(QStringLiteral("client"), directory.path());
    ASSERT_FALSE(second.tryAcquire());
    // The second launch blocks while it asks; the running one answers on its
    // event loop.
    std::future<bool> answered
        = std::async(std::launch::async, [&second] { return second.askRunningClientToShow(); });
    // Bounds the loop to about five seconds, so a request that is never answered fails the test
    // instead of spinning forever.
    const QDeadlineTimer deadline(5000);
    while (answered.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready
           && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Checked before get(), which would otherwise block this thread, the one that has to run the
    // event loop for the answer.
    ASSERT_EQ(answered.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
    EXPECT_TRUE(answered.get());
    EXPECT_EQ(shown.count(), 1);
}

TEST(SingleInstance, ShowSocketLivesInTheFrontEndsOwnDirectory)
{
    QTemporaryDir directory;
    SingleInstance running(QStringLiteral("client"), directory.path());
    ASSERT_TRUE(running.tryAcquire());
    EXPECT_TRUE(QFileInfo::exists(directory.filePath(QStringLiteral("talvik-show"))));

    // Another directory is another user's: it reaches no socket here.
    QTemporaryDir elsewhere;
    SingleInstance stranger(QStringLiteral("client"), elsewhere.path());
    EXPECT_FALSE(stranger.askRunningClientToShow());
}

TEST(SingleInstance, NoShowAnswerWhenTheCommandLineHoldsTheLock)
{
    QTemporaryDir directory;
    SingleInstance cli(QStringLiteral("cli"), directory.path());
    ASSERT_TRUE(cli.tryAcquire());

    SingleInstance client(QStringLiteral("client"), directory.path());
    EXPECT_FALSE(client.tryAcquire());
    EXPECT_FALSE(client.askRunningClientToShow());
}

} // namespace
