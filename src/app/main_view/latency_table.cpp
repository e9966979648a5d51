/*
 * Looks up latencies and swaps in whole new tables; set() and clear() store the table before they
 * emit changed(), so a slot already reads the new one.
 */
#include "app/main_view/latency_table.h"

namespace talvik {

std::optional<int> latencyOf(const LatencyTable &table, const QString &key)
{
    const auto found = table.constFind(key);
    return found == table.constEnd() ? std::nullopt : *found;
}

void LatencyTableHolder::set(const QString &key, std::optional<int> latency)
{
    LatencyTable next = m_table;
    next.insert(key, latency);
    m_table = std::move(next);
    emit changed();
}

void LatencyTableHolder::clear()
{
    m_table = LatencyTable();
    emit changed();
}

QVariant LatencyTableHolder::latency(const QString &key) const
{
    const std::optional<int> value = latencyOf(m_table, key);
    // Tests the optional, not the number, so a measured 0 stays 0 instead of becoming undefined.
    return value ? QVariant(*value) : QVariant();
}

} // namespace talvik
