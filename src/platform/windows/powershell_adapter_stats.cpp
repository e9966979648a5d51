/*
 * Reads the adapter's traffic totals by running a PowerShell script and parsing the one line it
 * prints. read starts the script through the process runner with the text from arguments, then
 * hands the standard output to parse. Failures end in an empty AdapterTraffic instead of an
 * exception.
 */
#include "platform/windows/powershell_adapter_stats.h"

#include "platform/process_runner.h"

namespace talvik {

QStringList PowerShellAdapterStats::arguments()
{
    return {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"),
            QStringLiteral("$s=Get-NetAdapterStatistics -Name 'Talvik0' -EA SilentlyContinue; "
                           "if($s){$s.ReceivedBytes.ToString()+' '+$s.SentBytes.ToString()}else{'0 0'}")};
}

AdapterTraffic PowerShellAdapterStats::parse(const QByteArray &output)
{
    const QStringList parts = QString::fromUtf8(output).trimmed().split(QLatin1Char(' '));
    // "1500 300\r\n" is trimmed and split into 1500 received and 300 sent, while "x 300" gives 0
    // and 300.
    if (parts.size() < 2)
        return {};
    AdapterTraffic traffic;
    bool ok = false;
    const qint64 received = parts.at(0).toLongLong(&ok);
    traffic.received = ok ? received : 0;
    const qint64 sent = parts.at(1).toLongLong(&ok);
    traffic.sent = ok ? sent : 0;
    return traffic;
}

QCoro::Task<AdapterTraffic> PowerShellAdapterStats::read()
{
    const QString command = m_powershell;
    const QStringList args = arguments();
    ProcessOptions options;
    options.hiddenWindow = true;
    try {
        const ProcessResult result = co_await m_runner.run(command, args, options);
        // A caller cannot tell this empty result from an adapter that is absent.
        if (!result.started || result.exitCode != 0)
            co_return AdapterTraffic{};
        co_return parse(result.standardOutput);
    } catch (const std::exception &) {
        co_return AdapterTraffic{};
    }
}

} // namespace talvik
