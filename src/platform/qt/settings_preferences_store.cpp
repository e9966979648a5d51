/*
 * Keeps preferences in QSettings and hands them back with strict types. The reads share value(),
 * which turns a missing key into nothing, and then check the stored type themselves, since a
 * format may return a value in another form than it was written. The set methods go through
 * store(), which syncs at once, as remove() does.
 */
#include "platform/qt/settings_preferences_store.h"

namespace talvik {

SettingsPreferencesStore::SettingsPreferencesStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Talvik"),
                 QStringLiteral("Talvik VPN"))
{
}

SettingsPreferencesStore::SettingsPreferencesStore(const QString &iniFilePath)
    : m_settings(iniFilePath, QSettings::IniFormat)
{
}

std::optional<QVariant> SettingsPreferencesStore::value(const QString &key) const
{
    const QVariant v = m_settings.value(key);
    if (!v.isValid())
        return std::nullopt;
    return v;
}

std::optional<QString> SettingsPreferencesStore::string(const QString &key) const
{
    const auto v = value(key);
    // No conversion: a variant holding the number 42 gives nothing, although toString() could turn
    // it into a text.
    if (!v || v->typeId() != QMetaType::QString)
        return std::nullopt;
    return v->toString();
}

std::optional<bool> SettingsPreferencesStore::boolean(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (v->typeId() == QMetaType::Bool)
        return v->toBool();
    // INI files and the registry hand booleans back as the texts they were written as.
    if (v->typeId() == QMetaType::QString) {
        const QString text = v->toString();
        // The match is exact: "True" or "1" gives nothing, so the caller's default applies.
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<QStringList> SettingsPreferencesStore::stringList(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (v->typeId() == QMetaType::QStringList)
        return v->toStringList();
    // QSettings writes a list of one element as that element alone.
    if (v->typeId() == QMetaType::QString)
        return QStringList {v->toString()};
    if (v->typeId() == QMetaType::QVariantList) {
        QStringList list;
        for (const QVariant &item : v->toList()) {
            // One item that is not a text rejects the whole list: "a" followed by the number 5
            // gives nothing, not a list of "a".
            if (item.typeId() != QMetaType::QString)
                return std::nullopt;
            list.append(item.toString());
        }
        return list;
    }
    return std::nullopt;
}

void SettingsPreferencesStore::store(const QString &key, const QVariant &value)
{
    // A write that cannot reach the disk is kept by QSettings for this run;
    // the caller is never told.
    m_settings.setValue(key, value);
    // Writes now rather than at a later time of QSettings' choosing, and also takes in changes
    // other processes made.
    m_settings.sync();
}

void SettingsPreferencesStore::setString(const QString &key, const QString &value)
{
    store(key, value);
}

void SettingsPreferencesStore::setBoolean(const QString &key, bool value)
{
    store(key, value);
}

void SettingsPreferencesStore::setStringList(const QString &key, const QStringList &value)
{
    store(key, value);
}

void SettingsPreferencesStore::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}

} // namespace talvik
