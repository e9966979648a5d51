#pragma once

#include "platform/preferences_store.h"

#include <QSettings>

namespace talvik {

// The preferences store on QSettings: the registry on Windows, an INI file
// under the user's configuration directory on Linux.
class SettingsPreferencesStore final : public PreferencesStore {
public:
    // The per-user store of the application.
    SettingsPreferencesStore();
    // A store in the given INI file (tests, a separate profile).
    explicit SettingsPreferencesStore(const QString &iniFilePath);

    std::optional<QString> string(const QString &key) const override;
    std::optional<bool> boolean(const QString &key) const override;
    std::optional<QStringList> stringList(const QString &key) const override;

    void setString(const QString &key, const QString &value) override;
    void setBoolean(const QString &key, bool value) override;
    void setStringList(const QString &key, const QStringList &value) override;
    void remove(const QString &key) override;

private:
    std::optional<QVariant> value(const QString &key) const;
    void store(const QString &key, const QVariant &value);

    mutable QSettings m_settings;
};

} // namespace talvik
