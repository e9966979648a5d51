#pragma once

#include <QStringList>

namespace talvik {

class PreferencesStore;

// The two command-line switches. Only exact, whole arguments count; position
// and repetition do not matter, anything else is ignored.
struct LaunchSwitches {
    bool autoConnect = false; // "--autoconnect"
    bool minimized = false; // "--minimized"
};

LaunchSwitches readLaunchSwitches(const QStringList &arguments);

// What start-up does once the window is ready. A switch can only turn a
// behaviour on: a saved preference that is on stays on.
struct LaunchDecision {
    bool autoConnect = false;
    bool startMinimized = false;

    bool operator==(const LaunchDecision &) const = default;
};

LaunchDecision decideLaunch(const LaunchSwitches &switches, bool savedAutoConnect, bool savedStartMinimized);

} // namespace talvik
