#pragma once

#include <QCoro/QCoroTask>
#include <QLatin1String>

namespace talvik {

class PreferencesStore;
class SecurityService;

// Where an earlier version kept the settings page's kill switch: a boolean
// of the preferences store that no firewall rule obeyed.
inline constexpr QLatin1String kEarlierKillSwitchKey("kill_switch");

// Takes over a kill switch stored under the earlier key: its value becomes
// the protection flag that the firewall obeys, and the earlier key is
// removed, so this happens once. Without the key nothing changes.
QCoro::Task<> adoptEarlierKillSwitch(PreferencesStore &preferences, SecurityService &security);

} // namespace talvik
