/*
 * Keeps a cached answer about a newer release and refreshes it in a coroutine. Each invalidate()
 * takes a new generation number, publishes the old answer marked as running and starts run(),
 * which waits for findNewer() and publishes only if its number is still the newest. State changes
 * go through publish(), which tells listeners both the old and the new value.
 */
#include "app/update_check.h"
#include "app/logging/log_categories.h"

#include "platform/system_info.h"

#include <QPointer>

namespace talvik {

UpdateCheck::UpdateCheck(VersionSource fetchVersion, const SystemInfo &system, QObject *parent)
    : QObject(parent)
    , m_fetchVersion(std::move(fetchVersion))
    , m_system(system)
{
}

void UpdateCheck::ensureStarted()
{
    if (m_started)
        return;
    invalidate();
}

void UpdateCheck::invalidate()
{
    // Set here as well, so an ensureStarted() that follows a direct invalidate() does not start a
    // second check.
    m_started = true;
    const int generation = ++m_generation;
    UpdateCheckState next = m_state;
    next.running = true;
    publish(next);
    QCoro::connect(run(generation), this, [] {});
}

void UpdateCheck::publish(UpdateCheckState next)
{
    // An invalidate() during a run changes nothing visible, since running is already true, and so
    // emits no signal.
    if (next == m_state)
        return;
    const UpdateCheckState previous = m_state;
    m_state = std::move(next);
    emit stateChanged(previous, m_state);
}

QCoro::Task<> UpdateCheck::run(int generation)
{
    QPointer<UpdateCheck> self(this);
    const std::optional<VersionInfo> newer
        = co_await findNewer(m_fetchVersion, m_system.applicationVersion());
    // A later invalidate() started its own run; that one publishes.
    if (!self || generation != m_generation)
        co_return;
    qCInfo(lcUpdate, "Version check finished: %s",
           newer ? qPrintable(QStringLiteral("version %1 is available").arg(newer->latest())) : "no newer version");
    publish(UpdateCheckState {.running = false, .finished = true, .newer = newer});
}

QCoro::Task<std::optional<VersionInfo>> UpdateCheck::findNewer(VersionSource fetchVersion,
                                                               QString runningVersion)
{
    try {
        const VersionInfo latest = co_await fetchVersion();
        if (latest.isNewerThan(runningVersion))
            co_return latest;
    } catch (const std::exception &) {
        // A check that cannot be made means "no newer version": it must
        // never hold up the splash screen or show an error.
    }
    co_return std::nullopt;
}

} // namespace talvik
