/*
 * Checks on a hand-driven clock that scheduleAutoconnect runs its task once after four seconds,
 * and not at all if the owner object is destroyed first.
 */
#include "app/auto_connect.h"

#include "platform/fake/virtual_clock.h"

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

TEST(AutoConnect, RunsOnceAfterFourSecondsAndSwallowsItsFailure)
{
    VirtualClock clock;
    QObject owner;
    int runs = 0;
    scheduleAutoconnect(clock, &owner, [&runs]() -> QCoro::Task<> {
        ++runs;
        throw std::runtime_error("no network");
        co_return;
    });
    // 3999 ms plus 1 ms reaches exactly 4000 ms, so both sides of the boundary are tested.
    clock.advance(3999ms);
    EXPECT_EQ(runs, 0);
    clock.advance(1ms);
    EXPECT_EQ(runs, 1);
    clock.advance(60s);
    EXPECT_EQ(runs, 1);
}

TEST(AutoConnect, NothingRunsWhenItsOwnerIsGone)
{
    VirtualClock clock;
    int runs = 0;
    {
        QObject owner;
        scheduleAutoconnect(clock, &owner, [&runs]() -> QCoro::Task<> {
            ++runs;
            co_return;
        });
    }
    clock.advance(10s);
    EXPECT_EQ(runs, 0);
}
