#pragma once

#include "platform/adapter_stats.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace talvik {

class ProcessRunner;

// The counters of the adapter Talvik0 through PowerShell's
// Get-NetAdapterStatistics; the script prints "RECEIVED SENT", or "0 0" when
// there is no such adapter.
class PowerShellAdapterStats final : public AdapterStats {
public:
    // `powershell` is the full path of powershell.exe.
    PowerShellAdapterStats(ProcessRunner &runner, QString powershell)
        : m_runner(runner)
        , m_powershell(std::move(powershell))
    {
    }

    QCoro::Task<AdapterTraffic> read() override;

    static QStringList arguments();
    // The output trimmed and split at " ": with two or more parts, the first
    // two as integers (a part that is not one gives 0); otherwise (0, 0).
    static AdapterTraffic parse(const QByteArray &output);

private:
    ProcessRunner &m_runner;
    QString m_powershell;
};

} // namespace talvik
