#include "app/launch_decision.h"

#include <gtest/gtest.h>

using namespace talvik;

TEST(LaunchDecision, SwitchesAreExactWholeArgumentsAnywhere)
{
    struct Case {
        QStringList arguments;
        bool autoConnect;
        bool minimized;
    };
    const Case cases[] = {
        {{"talvik"}, false, false},
        {{"talvik", "--minimized"}, false, true},
        {{"talvik", "--minimized", "--autoconnect"}, true, true},
        {{"talvik", "--autoconnect", "x", "--autoconnect"}, true, false},
        {{"talvik", "--autoconnect=1", "-minimized", "--MINIMIZED", "--minimized "}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const LaunchSwitches switches = readLaunchSwitches(c.arguments);
        EXPECT_EQ(switches.autoConnect, c.autoConnect);
        EXPECT_EQ(switches.minimized, c.minimized);
    }
}

TEST(LaunchDecision, SwitchCanOnlyTurnABehaviourOn)
{
    // Saved preferences off, no switches: nothing happens by itself.
    EXPECT_EQ(decideLaunch({false, false}, false, false), (LaunchDecision {false, false}));
    // "--autoconnect" with the preference off still connects.
    EXPECT_EQ(decideLaunch({true, false}, false, false), (LaunchDecision {true, false}));
    // Saved start_minimized without the switch starts hidden.
    EXPECT_EQ(decideLaunch({false, false}, false, true), (LaunchDecision {false, true}));
    // A preference that is on cannot be turned off from the command line.
    EXPECT_EQ(decideLaunch({false, false}, true, true), (LaunchDecision {true, true}));
    EXPECT_EQ(decideLaunch({false, true}, true, false), (LaunchDecision {true, true}));
}
