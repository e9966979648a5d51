#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace talvik {

// A plain per-user key-value store of texts, booleans and text lists: the
// language, the endpoint registry, the backend list caches, the launch and
// logging preferences.
//
// Reads give nothing for a missing key, for a value of another type and when
// the store cannot be read, so every caller falls back to its documented
// default. Writes never fail their callers: a store that cannot be written
// keeps the value for this run only, or drops it.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QString> string(const QString &key) const = 0;
    virtual std::optional<bool> boolean(const QString &key) const = 0;
    virtual std::optional<QStringList> stringList(const QString &key) const = 0;

    virtual void setString(const QString &key, const QString &value) = 0;
    virtual void setBoolean(const QString &key, bool value) = 0;
    virtual void setStringList(const QString &key, const QStringList &value) = 0;
    virtual void remove(const QString &key) = 0;
};

} // namespace talvik
