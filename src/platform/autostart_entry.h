#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace talvik {

// The operating system's record that starts the client when the user logs
// on: a value under the Run registry key on Windows, an XDG autostart entry on
// Linux. Writing replaces any earlier record; failures pass silently (a
// refused write or a missing record to remove changes nothing for the user).
class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;

    // Starts `executable` with `switches` at log-on.
    virtual QCoro::Task<> write(QString executable, QStringList switches) = 0;
    virtual QCoro::Task<> remove() = 0;
};

} // namespace talvik
