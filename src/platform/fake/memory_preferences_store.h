#pragma once

#include "platform/preferences_store.h"

#include <QMap>
#include <QVariant>

namespace talvik {

// An in-memory preferences store. Values of any type can be planted to test
// how readers treat malformed data, and the store can be made unreadable.
class MemoryPreferencesStore final : public PreferencesStore {
public:
    std::optional<QString> string(const QString &key) const override;
    std::optional<bool> boolean(const QString &key) const override;
    std::optional<QStringList> stringList(const QString &key) const override;

    void setString(const QString &key, const QString &value) override;
    void setBoolean(const QString &key, bool value) override;
    void setStringList(const QString &key, const QStringList &value) override;
    void remove(const QString &key) override;

    // While unavailable, reads give nothing and writes are dropped.
    void setUnavailable(bool unavailable) { m_unavailable = unavailable; }
    QMap<QString, QVariant> &values() { return m_values; }

private:
    std::optional<QVariant> value(const QString &key) const;
    void store(const QString &key, const QVariant &value);

    QMap<QString, QVariant> m_values;
    bool m_unavailable = false;
};

} // namespace talvik
