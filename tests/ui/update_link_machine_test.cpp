#include "platform/fake/virtual_clock.h"
#include "ui/titlebar/update_link_machine.h"

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;
using State = UpdateLinkMachine::State;
using TapAction = UpdateLinkMachine::TapAction;

namespace {

const UpdateCheckState idle {false, true, std::nullopt};
const UpdateCheckState running {true, true, std::nullopt};
const UpdateCheckState available {false, true, VersionInfo(QStringLiteral("1.5.0"), std::nullopt, false)};

// A link over a version check the test moves by hand, as the holder would.
struct Link {
    VirtualClock clock;
    UpdateLinkMachine machine {clock};
    UpdateCheckState check = idle;

    void publish(const UpdateCheckState &next)
    {
        const UpdateCheckState previous = check;
        check = next;
        machine.onCheckChanged(previous, next);
    }
    State state() const { return machine.state(check); }
    // A tap that runs the check when the link asks for it.
    TapAction tap()
    {
        const TapAction action = machine.tap(check);
        if (action == TapAction::Recheck)
            publish(running);
        return action;
    }
};

} // namespace

TEST(UpdateLinkMachine, StateFollowsTheCheckFirstRuleFirst)
{
    Link link;
    EXPECT_EQ(link.machine.state({false, false, std::nullopt}), State::Idle);
    EXPECT_EQ(link.machine.state({true, false, std::nullopt}), State::Checking);
    // A re-run keeps the earlier answer, but running wins.
    EXPECT_EQ(link.machine.state({true, true, available.newer}), State::Checking);
    EXPECT_EQ(link.machine.state(available), State::Available);
    EXPECT_EQ(link.machine.state(idle), State::Idle);
}

TEST(UpdateLinkMachine, ManualCheckFindingNothingShowsUpToDateForTwoSeconds)
{
    Link link;
    EXPECT_EQ(link.tap(), TapAction::Recheck);
    EXPECT_EQ(link.state(), State::Checking);
    link.publish(idle);
    EXPECT_EQ(link.state(), State::UpToDate);

    link.clock.advance(1999ms);
    EXPECT_EQ(link.state(), State::UpToDate);
    link.clock.advance(1ms);
    EXPECT_EQ(link.state(), State::Idle);
    EXPECT_EQ(link.clock.activeTimerCount(), 0);
}

TEST(UpdateLinkMachine, TapOnUpToDateChecksAgainAndCancelsTheTimer)
{
    Link link;
    link.tap();
    link.publish(idle);
    link.clock.advance(1500ms);

    EXPECT_EQ(link.tap(), TapAction::Recheck);
    EXPECT_EQ(link.state(), State::Checking);
    EXPECT_EQ(link.clock.activeTimerCount(), 0);

    // The second check's own "Up to date" gets its full two seconds: the
    // first timer would have ended it 500 ms in.
    link.publish(idle);
    link.clock.advance(1900ms);
    EXPECT_EQ(link.state(), State::UpToDate);
    link.clock.advance(100ms);
    EXPECT_EQ(link.state(), State::Idle);
}

TEST(UpdateLinkMachine, ManualCheckFindingANewerVersionGoesStraightToAvailable)
{
    Link link;
    link.tap();
    link.publish(available);
    EXPECT_EQ(link.state(), State::Available);
    EXPECT_EQ(link.clock.activeTimerCount(), 0);

    // Should a later check started elsewhere find nothing, no "Up to date":
    // the manual check was used up.
    link.publish(running);
    link.publish(idle);
    EXPECT_EQ(link.state(), State::Idle);
}

TEST(UpdateLinkMachine, CheckStartedElsewhereNeverShowsUpToDate)
{
    Link link;
    link.publish(running);
    link.publish(idle);
    EXPECT_EQ(link.state(), State::Idle);
    EXPECT_EQ(link.clock.activeTimerCount(), 0);
}

TEST(UpdateLinkMachine, OnlyRunningToFinishedEndsAManualCheck)
{
    Link link;
    link.tap();
    // A change that is not the end of the run (a newer record published while
    // it still runs) leaves the manual check pending.
    link.publish({true, true, available.newer});
    EXPECT_EQ(link.state(), State::Checking);
    link.publish(idle);
    EXPECT_EQ(link.state(), State::UpToDate);
}

TEST(UpdateLinkMachine, TapsPerState)
{
    Link link;
    EXPECT_EQ(link.machine.tap(running), TapAction::None);
    EXPECT_EQ(link.machine.tap(available), TapAction::Install);
    EXPECT_EQ(link.machine.tap(idle), TapAction::Recheck);
}

TEST(UpdateLinkMachine, DestroyingTheLinkCancelsItsTimer)
{
    VirtualClock clock;
    {
        UpdateLinkMachine machine(clock);
        machine.tap(idle);
        machine.onCheckChanged(running, idle);
        EXPECT_EQ(clock.activeTimerCount(), 1);
    }
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(3s);
}
