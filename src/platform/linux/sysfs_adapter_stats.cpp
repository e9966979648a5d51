#include "platform/linux/sysfs_adapter_stats.h"

#include <QFile>

#include <optional>

namespace talvik {

namespace {

std::optional<qint64> readCounter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qint64 value = file.readAll().trimmed().toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

QCoro::Task<AdapterTraffic> SysfsAdapterStats::read()
{
    const QString dir = m_root + QStringLiteral("/Talvik0/statistics/");
    const auto received = readCounter(dir + QStringLiteral("rx_bytes"));
    const auto sent = readCounter(dir + QStringLiteral("tx_bytes"));
    // Both or nothing: a half-read pair would give a wrong rate.
    if (!received || !sent)
        co_return AdapterTraffic {};
    co_return AdapterTraffic {*received, *sent};
}

} // namespace talvik
