/*
 * Checks the virtual clock, the in-memory secure store, the process runner and the cutting of a
 * version's build suffix. The clock tests start timers or a coroutine, advance time by hand and
 * compare what ran at which moment, so they need no real waiting. Store and process calls are
 * asynchronous and are brought to their end by a wait helper. The process test starts a real
 * shell.
 */
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/virtual_clock.h"
#include "platform/qt/qt_process_runner.h"
#include "platform/system_info.h"
#include "secure_store_contract.h"

#include "wait_for.h"

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

TEST(VirtualClock, FiresTimersInDueOrderOnlyWhenTimeReachesThem)
{
    VirtualClock clock;
    QStringList fired;
    auto late = clock.createTimer();
    auto early = clock.createTimer();
    auto periodic = clock.createTimer();
    QObject::connect(late.get(), &Timer::timeout,
                     [&] { fired << "late@" + QString::number(clock.monotonicNow().count()); });
    QObject::connect(early.get(), &Timer::timeout,
                     [&] { fired << "early@" + QString::number(clock.monotonicNow().count()); });
    QObject::connect(periodic.get(), &Timer::timeout,
                     [&] { fired << "tick@" + QString::number(clock.monotonicNow().count()); });
    // Started out of due order, so the order of firing has to come from the due times.
    late->start(1500ms, Timer::Mode::SingleShot);
    early->start(400ms, Timer::Mode::SingleShot);
    periodic->start(1000ms, Timer::Mode::Periodic);

    clock.advance(399ms);
    EXPECT_TRUE(fired.isEmpty());
    // Goes from 399 to 3000 in one step. Each callback still sees its own due time as now, and the
    // tick due exactly at the end fires as well.
    clock.advance(2601ms);
    EXPECT_EQ(fired, (QStringList {"early@400", "tick@1000", "late@1500", "tick@2000", "tick@3000"}));
    EXPECT_FALSE(late->isActive());
    EXPECT_TRUE(periodic->isActive());

    periodic->stop();
    clock.advance(5000ms);
    EXPECT_EQ(fired.size(), 5);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(VirtualClock, SleepResumesAfterItsDelayAndTimersStartedByTimersFireInTheSameAdvance)
{
    VirtualClock clock;
    QList<long long> wakeTimes;
    // Parameters are kept in the coroutine's frame, while captures would live in the lambda object
    // and depend on its lifetime.
    auto sleeper = [](VirtualClock &clock, QList<long long> &wakeTimes) -> QCoro::Task<> {
        co_await clock.sleep(1000ms);
        wakeTimes << clock.monotonicNow().count();
        co_await clock.sleep(2000ms);
        wakeTimes << clock.monotonicNow().count();
    };
    auto task = sleeper(clock, wakeTimes);
    clock.advance(999ms);
    EXPECT_TRUE(wakeTimes.isEmpty());
    // Time reaches 5999. The second sleep begins inside this advance and counts from 1000, not
    // from 5999, so it ends at 3000.
    clock.advance(5000ms);
    EXPECT_EQ(wakeTimes, (QList<long long> {1000, 3000}));
    EXPECT_TRUE(task.isReady());
}

TEST(MemorySecureStore, KeepsTheSecureStoreContract)
{
    MemorySecureStore store;
    checkSecureStoreContract(store);

    store.setFailing(true);
    // The error comes out when the task is waited for.
    EXPECT_THROW(test::waitFor(store.read("device_id")), SecureStoreError);
    EXPECT_THROW(test::waitFor(store.write("device_id", "x")), SecureStoreError);
    EXPECT_THROW(test::waitFor(store.remove("device_id")), SecureStoreError);
}

TEST(QtProcessRunner, ReportsExitCodeOutputAndAProgramThatCannotStart)
{
    QtProcessRunner runner;
    const ProcessResult ran
        = test::waitFor(runner.run("sh", {"-c", "echo out; echo err >&2; exit 3"}, {.hiddenWindow = true}));
    EXPECT_TRUE(ran.started);
    // A nonzero exit code is an ordinary result, not an exception, and the two output streams stay
    // apart.
    EXPECT_EQ(ran.exitCode, 3);
    EXPECT_EQ(ran.standardOutput, "out\n");
    EXPECT_EQ(ran.standardError, "err\n");

    // A program that cannot start is also reported in the result, with -1 in place of an exit
    // code.
    const ProcessResult missing = test::waitFor(runner.run("/nonexistent/talvik-tool", {}, {}));
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.exitCode, -1);
}

TEST(SystemInfo, VersionIsCutAtTheFirstPlus)
{
    // Two plus signs tell the cuts apart: cutting at the last one would leave "1.4.2+abc".
    EXPECT_EQ(cutBuildSuffix("1.4.2+abc+def"), "1.4.2");
    EXPECT_EQ(cutBuildSuffix("1.4.2"), "1.4.2");
    EXPECT_EQ(cutBuildSuffix("+x"), "");
}
