#include "platform/windows/registry_autostart_entry.h"

#include "platform/process_runner.h"

namespace talvik {

namespace {

const QString kRunKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kValueName = QStringLiteral("TalvikVPN");

} // namespace

QString RegistryAutostartEntry::commandLine(const QString &executable, const QStringList &switches)
{
    // Qt names the running executable with forward slashes on every system.
    QString path = executable;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QString data = QLatin1Char('"') + path + QLatin1Char('"');
    if (!switches.isEmpty())
        data += QLatin1Char(' ') + switches.join(QLatin1Char(' '));
    return data;
}

QCoro::Task<> RegistryAutostartEntry::write(QString executable, QStringList switches)
{
    const QStringList arguments {QStringLiteral("add"), kRunKey,
                                 QStringLiteral("/v"),  kValueName,
                                 QStringLiteral("/t"),  QStringLiteral("REG_SZ"),
                                 QStringLiteral("/d"),  commandLine(executable, switches),
                                 QStringLiteral("/f")};
    // reg's answer is not examined: a refused write passes silently.
    co_await m_runner.run(m_reg, arguments, ProcessOptions {.hiddenWindow = true});
}

QCoro::Task<> RegistryAutostartEntry::remove()
{
    const QStringList arguments {QStringLiteral("delete"), kRunKey, QStringLiteral("/v"), kValueName,
                                 QStringLiteral("/f")};
    // Deleting a value that is not there fails quietly.
    co_await m_runner.run(m_reg, arguments, ProcessOptions {.hiddenWindow = true});
}

} // namespace talvik
