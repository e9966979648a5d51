/*
 * Reads the start-up switches and combines each with its saved preference by a logical or:
 * "--minimized" with both preferences off gives {false, true}.
 */
#include "app/launch_decision.h"

namespace talvik {

LaunchSwitches readLaunchSwitches(const QStringList &arguments)
{
    return LaunchSwitches {arguments.contains(QLatin1String("--autoconnect")),
                           arguments.contains(QLatin1String("--minimized"))};
}

LaunchDecision decideLaunch(const LaunchSwitches &switches, bool savedAutoConnect, bool savedStartMinimized)
{
    return LaunchDecision {savedAutoConnect || switches.autoConnect,
                           savedStartMinimized || switches.minimized};
}

} // namespace talvik
