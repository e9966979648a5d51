/*
 * Moves a kill switch value from the preferences to the security service.
 */
#include "services/earlier_kill_switch.h"

#include "platform/preferences_store.h"
#include "services/security_service.h"

namespace talvik {

QCoro::Task<> adoptEarlierKillSwitch(PreferencesStore &preferences, SecurityService &security)
{
    const QString key(kEarlierKillSwitchKey);
    // Presence decides, not the value: a stored false is carried over too.
    const std::optional<bool> earlier = preferences.boolean(key);
    if (!earlier)
        co_return;
    // Comes before the removal, so a throw here keeps the earlier key for another call.
    co_await security.setKillSwitch(*earlier);
    preferences.remove(key);
}

} // namespace talvik
