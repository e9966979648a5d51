#pragma once

#include "app/main_view/latency_table.h"
#include "app/main_view/list_holder.h"
#include "models/server.h"

namespace talvik {

// The servers ordered by their entries in the server latency table: measured
// servers first by ascending latency, then the unmeasured ones (a failed
// measurement counts as unmeasured). Equal servers keep the given order.
QList<Server> sortServersByLatency(const QList<Server> &servers, const LatencyTable &latencies);

// The server list in latency order, derived from the server list and the
// server latency table and published again whenever either changes. While
// the list loads or failed, its phase passes through; with an empty table the
// backend's order stands.
class SortedServersProvider : public ListHolderSignals {
    Q_OBJECT

public:
    SortedServersProvider(ListHolder<Server> &servers, LatencyTableHolder &latencies, QObject *parent = nullptr);

    // Reads once: starts the server list's first fetch when none ran yet.
    const ListResult<Server> &read();
    const ListResult<Server> &peek() const { return m_state; }
    // The first server of the latest list, the way a tap reads it: the list
    // being fetched again still counts, a failed fetch offers the list before.
    std::optional<Server> firstLatest() const;

private:
    void recompute();

    ListHolder<Server> &m_servers;
    LatencyTableHolder &m_latencies;
    ListResult<Server> m_state;
};

} // namespace talvik
