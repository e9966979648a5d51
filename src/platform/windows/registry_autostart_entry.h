#pragma once

#include "platform/autostart_entry.h"

namespace talvik {

class ProcessRunner;

// The value "TalvikVPN" under the current user's Run key, written and deleted
// with the reg tool. Its data is the quoted executable path followed by the
// switches.
class RegistryAutostartEntry final : public AutostartEntry {
public:
    // `reg` is the full path of reg.exe.
    RegistryAutostartEntry(ProcessRunner &runner, QString reg)
        : m_runner(runner)
        , m_reg(std::move(reg))
    {
    }

    QCoro::Task<> write(QString executable, QStringList switches) override;
    QCoro::Task<> remove() override;

    // The value's data: "\"<executable>\"" with backslashes as separators
    // (Windows reads the value as a command line) and, with switches, a
    // blank and the switches joined by blanks.
    static QString commandLine(const QString &executable, const QStringList &switches);

private:
    ProcessRunner &m_runner;
    QString m_reg;
};

} // namespace talvik
