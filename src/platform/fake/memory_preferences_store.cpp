/*
 * Keeps preferences as variants in one map; the typed readers go through value() and the setters
 * through store(), so the unavailable switch is tested there and, for removals, in remove().
 */
#include "platform/fake/memory_preferences_store.h"

namespace talvik {

std::optional<QVariant> MemoryPreferencesStore::value(const QString &key) const
{
    if (m_unavailable || !m_values.contains(key))
        return std::nullopt;
    return m_values.value(key);
}

std::optional<QString> MemoryPreferencesStore::string(const QString &key) const
{
    const auto v = value(key);
    // The stored type must match exactly: a planted integer 1 or a bool reads as nothing here,
    // though QVariant could turn it into text.
    if (!v || v->typeId() != QMetaType::QString)
        return std::nullopt;
    return v->toString();
}

std::optional<bool> MemoryPreferencesStore::boolean(const QString &key) const
{
    const auto v = value(key);
    if (!v || v->typeId() != QMetaType::Bool)
        return std::nullopt;
    return v->toBool();
}

std::optional<QStringList> MemoryPreferencesStore::stringList(const QString &key) const
{
    const auto v = value(key);
    if (!v || v->typeId() != QMetaType::QStringList)
        return std::nullopt;
    return v->toStringList();
}

void MemoryPreferencesStore::store(const QString &key, const QVariant &value)
{
    // A dropped write leaves the old value in place, and it is readable again once the store is
    // available.
    if (!m_unavailable)
        m_values.insert(key, value);
}

void MemoryPreferencesStore::setString(const QString &key, const QString &value)
{
    store(key, value);
}

void MemoryPreferencesStore::setBoolean(const QString &key, bool value)
{
    store(key, value);
}

void MemoryPreferencesStore::setStringList(const QString &key, const QStringList &value)
{
    store(key, value);
}

void MemoryPreferencesStore::remove(const QString &key)
{
    if (!m_unavailable)
        m_values.remove(key);
}

} // namespace talvik
