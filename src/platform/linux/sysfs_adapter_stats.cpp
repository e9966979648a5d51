/*
 * Reads the receive and send counters as a pair, reusing the open files while they still match
 * their paths and falling back to one fresh opening.
 */
#include "platform/linux/sysfs_adapter_stats.h"

namespace talvik {

SysfsAdapterStats::Counters::Counters(const QString &dir)
    : received(dir + QStringLiteral("rx_bytes"))
    , sent(dir + QStringLiteral("tx_bytes"))
{
}

SysfsAdapterStats::SysfsAdapterStats(QString root)
    : m_dir(root + QStringLiteral("/Talvik0/statistics/"))
{
}

std::optional<AdapterTraffic> SysfsAdapterStats::readOpen() const
{
    const auto received = m_counters->received.read();
    const auto sent = m_counters->sent.read();
    if (!received || !sent)
        return std::nullopt;
    return AdapterTraffic {*received, *sent};
}

QCoro::Task<AdapterTraffic> SysfsAdapterStats::read()
{
    if (m_counters && (m_counters->received.replaced() || m_counters->sent.replaced()))
        m_counters.reset();
    // A failed read of the open pair is not final: it falls through to the reopening below.
    if (m_counters) {
        if (const auto traffic = readOpen())
            co_return *traffic;
    }
    m_counters.emplace(m_dir);
    if (const auto traffic = readOpen())
        co_return *traffic;
    // With no complete pair even now, the answer is zeros, and dropping the files makes the next
    // read open them anew.
    m_counters.reset();
    co_return AdapterTraffic {};
}

} // namespace talvik
