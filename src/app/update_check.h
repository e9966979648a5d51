#pragma once

#include "models/version_info.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QObject>

#include <functional>
#include <optional>

namespace talvik {

class SystemInfo;

// What the version check knows: whether a check runs, whether one has ever
// finished, and the newer release it found (nothing when the running version
// is current or the check failed).
class UpdateCheckState {
    Q_GADGET
    Q_PROPERTY(bool running MEMBER running CONSTANT)
    Q_PROPERTY(bool finished MEMBER finished CONSTANT)
    Q_PROPERTY(bool hasNewer READ hasNewer CONSTANT)
    Q_PROPERTY(talvik::VersionInfo newer READ newerOrEmpty CONSTANT)

public:
    bool running = false;
    bool finished = false;
    std::optional<VersionInfo> newer;

    bool hasNewer() const { return newer.has_value(); }
    VersionInfo newerOrEmpty() const { return newer.value_or(VersionInfo()); }

    bool operator==(const UpdateCheckState &) const = default;
};

// The cached answer to "is there a newer release?". The check asks the backend
// for the version record and compares it with the running version. It never
// fails: any failure (network, malformed record, unreadable version) counts as
// "no newer version". The result stays until a reader invalidates it; a check
// run again keeps the previous result visible while it runs.
class UpdateCheck : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    // At least one check has finished.
    Q_PROPERTY(bool finished READ finished NOTIFY stateChanged)
    Q_PROPERTY(bool hasNewer READ hasNewer NOTIFY stateChanged)
    Q_PROPERTY(talvik::VersionInfo newer READ newerOrEmpty NOTIFY stateChanged)

public:
    using VersionSource = std::function<QCoro::Task<VersionInfo>()>;

    // `fetchVersion` asks the backend for the release record; `system` gives
    // the running version. Nothing runs until ensureStarted().
    UpdateCheck(VersionSource fetchVersion, const SystemInfo &system, QObject *parent = nullptr);

    const UpdateCheckState &state() const { return m_state; }
    bool running() const { return m_state.running; }
    bool finished() const { return m_state.finished; }
    bool hasNewer() const { return m_state.hasNewer(); }
    VersionInfo newerOrEmpty() const { return m_state.newerOrEmpty(); }

    // Starts the first check; later calls do nothing.
    Q_INVOKABLE void ensureStarted();
    // Runs the check again. A check still running is overtaken: only the
    // newest run publishes its result.
    Q_INVOKABLE void invalidate();

signals:
    void stateChanged(talvik::UpdateCheckState previous, talvik::UpdateCheckState next);

private:
    void publish(UpdateCheckState next);
    QCoro::Task<> run(int generation);
    // Static: the check may outlive this holder while it waits.
    static QCoro::Task<std::optional<VersionInfo>> findNewer(VersionSource fetchVersion,
                                                             QString runningVersion);

    VersionSource m_fetchVersion;
    const SystemInfo &m_system;
    UpdateCheckState m_state;
    bool m_started = false;
    int m_generation = 0;
};

} // namespace talvik

Q_DECLARE_METATYPE(talvik::UpdateCheckState)
