#pragma once

#include "models/region.h"
#include "models/server.h"
#include "models/user.h"

#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <optional>

namespace talvik {

class PreferencesStore;

// Preferences store: the JSON text of the last /regions and /servers answers,
// exactly as received. Never deleted, also not at sign-out.
inline constexpr QLatin1String kRegionsCacheKey("cache_regions_json_v1");
inline constexpr QLatin1String kServersCacheKey("cache_servers_json_v1");
// Secure store: the signed-in user in the form of cachedUserJson().
inline constexpr QLatin1String kCachedUserKey("cached_user");

// The records of a list answer, in the answer's order. The body must be a JSON
// array of objects and every record must build; otherwise ModelError is thrown
// and no partial list is returned.
QList<Region> regionsFromJson(const QJsonValue &body);
QList<Server> serversFromJson(const QJsonValue &body);

// The list kept under kRegionsCacheKey / kServersCacheKey, or nothing when the
// text is missing or empty, is not JSON, is not an array of objects or holds a
// record that does not build. Never throws. An empty stored array is an empty
// list, not nothing.
std::optional<QList<Region>> regionsFromCache(const PreferencesStore &store);
std::optional<QList<Server>> serversFromCache(const PreferencesStore &store);

// The user as one JSON object without white space, with exactly the members
// id, email, name, role, is_verified and totp_enabled in this order. Strings
// are escaped as JSON requires; other characters, non-ASCII ones included, are
// kept as they are.
QString cachedUserJson(const User &user);

// The user read back from its cached text, or nothing when the text is empty,
// not a JSON object, or not a valid user. Never throws.
std::optional<User> userFromCachedJson(const QString &text);

} // namespace talvik
