/*
 * Keeps a latency-ordered copy of the server list. A change in the list or in the latency table
 * runs recompute(), which derives the whole result afresh from both sources and publishes it only
 * if it differs. The sources are held by reference and must outlive the provider.
 */
#include "app/main_view/sorted_servers.h"

#include <algorithm>

namespace talvik {

QList<Server> sortServersByLatency(const QList<Server> &servers, const LatencyTable &latencies)
{
    if (latencies.isEmpty())
        return servers;
    QList<Server> sorted = servers;
    std::stable_sort(sorted.begin(), sorted.end(), [&latencies](const Server &a, const Server &b) {
        const std::optional<int> la = latencyOf(latencies, a.id());
        const std::optional<int> lb = latencyOf(latencies, b.id());
        if (la && lb)
            return *la < *lb;
        // At most one side has a value here: 40 ms sorts before none, while none against none is
        // false both ways, so stable_sort leaves their order alone.
        return la.has_value() && !lb.has_value();
    });
    return sorted;
}

SortedServersProvider::SortedServersProvider(ListHolder<Server> &servers, LatencyTableHolder &latencies,
                                             QObject *parent)
    : ListHolderSignals(parent)
    , m_servers(servers)
    , m_latencies(latencies)
{
    connect(&servers, &ListHolderSignals::changed, this, &SortedServersProvider::recompute);
    connect(&latencies, &LatencyTableHolder::changed, this, &SortedServersProvider::recompute);
    recompute();
}

const ListResult<Server> &SortedServersProvider::read()
{
    // A first read emits changed() inside this call, so recompute() has already updated m_state
    // when it is returned.
    m_servers.read();
    return m_state;
}

std::optional<Server> SortedServersProvider::firstLatest() const
{
    if (!m_state.latest || m_state.latest->isEmpty())
        return std::nullopt;
    return m_state.latest->first();
}

void SortedServersProvider::recompute()
{
    ListResult<Server> next = m_servers.peek();
    next.items = sortServersByLatency(next.items, m_latencies.table());
    if (next.latest)
        next.latest = sortServersByLatency(*next.latest, m_latencies.table());
    // A new latency that leaves the order as it was stops here, and readers are not notified.
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit changed();
}

} // namespace talvik
