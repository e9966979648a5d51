#pragma once

#include "app/main_view/latency_table.h"
#include "models/region.h"
#include "services/vpn_state.h"

#include <QList>
#include <QString>

#include <optional>

namespace talvik {

// How the regions panel orders its rows.
enum class RegionSort { ByLatency = 0, ByNameAscending = 1, ByNameDescending = 2 };

// A region with a latency below this passes the fast-only filter.
inline constexpr int fastRegionLimitMs = 150;
// Main rows shown before the show-all button.
inline constexpr int collapsedRowCount = 6;

// Everything the regions panel's rows depend on.
struct RegionRowsInput {
    QList<Region> regions;
    LatencyTable latencies;
    // 0: all regions, 1: favourites only.
    int tab = 0;
    // The search text, lower-cased.
    QString query;
    RegionSort sort = RegionSort::ByLatency;
    bool fastOnly = false;
    bool showAll = false;
    VpnStatus status = VpnStatus::Disconnected;
    // The slug of the tunnel state's region, when it has one.
    std::optional<QString> tunnelRegionSlug;
};

struct RegionRow {
    enum class Kind { Fastest, Pinned, Region, ShowAll, Empty };

    Kind kind = Kind::Region;
    talvik::Region region;
    std::optional<int> latency;
    // Its slug is the tunnel state region's slug.
    bool current = false;
    // The pinned row while connecting.
    bool connecting = false;
    // ShowAll: the number of main rows.
    int count = 0;

    // Stable across rebuilds while the row stands for the same thing, so a
    // list model can move and update rows instead of resetting.
    QString key() const;

    bool operator==(const RegionRow &) const = default;
};

// The regions panel's rows, top to bottom: on tab 0 the fastest-region row,
// the pinned current-connection row, on tab 0 the favourites, the main rows
// (six unless `showAll`), and the show-all button; a single Empty row when
// the filters leave nothing.
QList<RegionRow> buildRegionRows(const RegionRowsInput &input);

} // namespace talvik
