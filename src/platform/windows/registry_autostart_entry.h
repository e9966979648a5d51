#pragma once

#include "platform/autostart_entry.h"

namespace talvik {

class ProcessRunner;

// The value "TalvikVPN" under the current user's Run key, written and deleted
// with the reg tool. Its data is the quoted executable path followed by the
// switches.
class RegistryAutostartEntry final : public AutostartEntry {
public:
    explicit RegistryAutostartEntry(ProcessRunner &runner)
        : m_runner(runner)
    {
    }

    QCoro::Task<> write(QString executable, QStringList switches) override;
    QCoro::Task<> remove() override;

    // The value's data: "\"<executable>\"" and, with switches, a blank and
    // the switches joined by blanks.
    static QString commandLine(const QString &executable, const QStringList &switches);

private:
    ProcessRunner &m_runner;
};

} // namespace talvik
