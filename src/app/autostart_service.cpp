/*
 * Keeps the launch preferences and the system's start-up record in step. The setters store first
 * and reconcile second, because reconcile() takes no arguments and reads the preferences back to
 * decide what the record should be.
 */
#include "app/autostart_service.h"

#include "platform/autostart_entry.h"
#include "platform/preferences_store.h"

namespace talvik {

AutostartService::AutostartService(PreferencesStore &preferences, AutostartEntry &entry, QString executable)
    : m_preferences(preferences)
    , m_entry(entry)
    , m_executable(std::move(executable))
{
}

bool AutostartService::autoStartEnabled() const
{
    return m_preferences.boolean(kAutoStartKey).value_or(false);
}

bool AutostartService::autoConnectEnabled() const
{
    return m_preferences.boolean(kAutoConnectKey).value_or(false);
}

bool AutostartService::startMinimizedEnabled() const
{
    return m_preferences.boolean(kStartMinimizedKey).value_or(false);
}

QCoro::Task<> AutostartService::setAutoStart(bool on)
{
    m_preferences.setBoolean(kAutoStartKey, on);
    co_await reconcile();
}

QCoro::Task<> AutostartService::setAutoConnect(bool on)
{
    m_preferences.setBoolean(kAutoConnectKey, on);
    co_await reconcile();
}

QCoro::Task<> AutostartService::setStartMinimized(bool on)
{
    m_preferences.setBoolean(kStartMinimizedKey, on);
    co_await reconcile();
}

QCoro::Task<> AutostartService::setEnabled(bool on)
{
    m_preferences.setBoolean(kAutoStartKey, on);
    m_preferences.setBoolean(kAutoConnectKey, on);
    co_await reconcile();
}

QCoro::Task<> AutostartService::reconcile()
{
    // The other two preferences keep their values while there is no record, and return as switches
    // once start-at-log-on is turned on again.
    if (!autoStartEnabled()) {
        co_await m_entry.remove();
        co_return;
    }
    // With automatic connection off and start-minimised on, the list is just "--minimized"; with
    // both off, the record launches the executable without switches.
    QStringList switches;
    if (autoConnectEnabled())
        switches.append(QStringLiteral("--autoconnect"));
    if (startMinimizedEnabled())
        switches.append(QStringLiteral("--minimized"));
    co_await m_entry.write(m_executable, switches);
}

} // namespace talvik
