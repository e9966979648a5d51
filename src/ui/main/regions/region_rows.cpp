/*
 * Builds the rows of the regions panel from one input value, keeping no state between calls.
 * buildRegionRows first filters and sorts the regions, then splits what is left into a pinned row
 * for the tunnel's region, favourites and main rows, and joins them in display order. The
 * fastest-region row is chosen from the same filtered list, so the search and fast-only filters
 * apply to it as well. Rows carry a key that doesn't depend on their position, by which two builds
 * can be compared.
 */
#include "ui/main/regions/region_rows.h"

#include <algorithm>

namespace talvik {

// The Fastest key carries no slug, so a new winner changes that row's content but not its
// identity. The prefixes keep a region's pinned row apart from its ordinary one, so pinning a
// region counts as one row going and another coming.
QString RegionRow::key() const
{
    switch (kind) {
    case Kind::Fastest:
        return QStringLiteral("fastest");
    case Kind::Pinned:
        return QStringLiteral("pinned:") + region.slug();
    case Kind::Region:
        return QStringLiteral("region:") + region.slug();
    case Kind::ShowAll:
        return QStringLiteral("show-all");
    case Kind::Empty:
        break;
    }
    return QStringLiteral("empty");
}

namespace {

bool passesFilters(const Region &region, const RegionRowsInput &input)
{
    if (input.tab == 1 && !region.isFavourite())
        return false;
    // A region without a latency fails this filter; with the limit of 150, a latency of 149 passes
    // and 150 does not.
    if (input.fastOnly) {
        const std::optional<int> latency = latencyOf(input.latencies, region.slug());
        if (!latency || *latency >= fastRegionLimitMs)
            return false;
    }
    // Only the region's texts are lowered here, so the query must arrive in lower case to match.
    if (!input.query.isEmpty())
        return region.displayName().toLower().contains(input.query)
               || region.countryCode().toLower().contains(input.query);
    return true;
}

// Available before unavailable; then measured before unmeasured, by latency.
bool fasterFirst(const Region &a, const Region &b, const LatencyTable &latencies)
{
    if (a.isAvailable() != b.isAvailable())
        return a.isAvailable();
    const std::optional<int> la = latencyOf(latencies, a.slug());
    const std::optional<int> lb = latencyOf(latencies, b.slug());
    if (la && lb)
        return *la < *lb;
    // Two unmeasured regions compare as equal, which leaves them in input order under the stable
    // sort.
    return la.has_value() && !lb.has_value();
}

RegionRow regionRow(const Region &region, const RegionRowsInput &input)
{
    RegionRow row;
    row.region = region;
    row.latency = latencyOf(input.latencies, region.slug());
    row.current = input.tunnelRegionSlug == region.slug();
    return row;
}

// The available region with the smallest latency (the first of equals); else
// the first available region, else the first region, without a latency.
RegionRow fastestRow(const QList<Region> &sorted, const LatencyTable &latencies)
{
    RegionRow row;
    row.kind = RegionRow::Kind::Fastest;
    const Region *winner = nullptr;
    for (const Region &region : sorted) {
        const std::optional<int> latency = latencyOf(latencies, region.slug());
        if (region.isAvailable() && latency && (!row.latency || *latency < *row.latency)) {
            winner = &region;
            row.latency = latency;
        }
    }
    if (!winner) {
        const auto available = std::find_if(sorted.begin(), sorted.end(), [](const Region &r) {
            return r.isAvailable();
        });
        // first() needs a non-empty list, which buildRegionRows ensures by returning early when
        // the filters leave nothing.
        winner = available != sorted.end() ? &*available : &sorted.first();
    }
    row.region = *winner;
    return row;
}

// The regions that pass the tab, fast-only and search filters, in the chosen
// order (availability first, then latency, for ByLatency).
QList<Region> filterAndSortRegions(const RegionRowsInput &input)
{
    QList<Region> sorted;
    for (const Region &region : input.regions)
        if (passesFilters(region, input))
            sorted.append(region);
    const LatencyTable &latencies = input.latencies;
    switch (input.sort) {
    case RegionSort::ByLatency:
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&latencies](const Region &a, const Region &b) { return fasterFirst(a, b, latencies); });
        break;
    case RegionSort::ByNameAscending:
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Region &a, const Region &b) { return a.displayName() < b.displayName(); });
        break;
    case RegionSort::ByNameDescending:
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Region &a, const Region &b) { return b.displayName() < a.displayName(); });
        break;
    }
    return sorted;
}

} // namespace

QList<RegionRow> buildRegionRows(const RegionRowsInput &input)
{
    const QList<Region> sorted = filterAndSortRegions(input);
    if (sorted.isEmpty()) {
        RegionRow empty;
        empty.kind = RegionRow::Kind::Empty;
        return {empty};
    }

    const bool tunnelActive = input.status == VpnStatus::Connected || input.status == VpnStatus::Connecting;
    const Region *current = nullptr;
    // The search runs over the filtered list, so a tunnel region that the filters removed gets no
    // pinned row.
    if (tunnelActive && input.tunnelRegionSlug) {
        const auto found = std::find_if(sorted.begin(), sorted.end(), [&input](const Region &r) {
            return r.slug() == *input.tunnelRegionSlug;
        });
        if (found != sorted.end())
            current = &*found;
    }

    QList<RegionRow> favourites;
    QList<RegionRow> main;
    for (const Region &region : sorted) {
        // The pinned region is left out of both lists so that it isn't listed twice; the fastest
        // row may still name it.
        if (current && region.slug() == current->slug())
            continue;
        // On tab 1 the favourites go to the main rows instead, and so fall under the row limit.
        if (input.tab == 0 && region.isFavourite())
            favourites.append(regionRow(region, input));
        else
            main.append(regionRow(region, input));
    }

    QList<RegionRow> rows;
    if (input.tab == 0)
        rows.append(fastestRow(sorted, input.latencies));
    if (current) {
        RegionRow pinned = regionRow(*current, input);
        pinned.kind = RegionRow::Kind::Pinned;
        pinned.connecting = input.status == VpnStatus::Connecting;
        rows.append(pinned);
    }
    rows.append(favourites);
    rows.append(input.showAll ? main : main.mid(0, collapsedRowCount));
    // The count covers the main rows already shown too: nine main rows give six rows and a button
    // with count 9, while exactly six give no button.
    if (!input.showAll && main.size() > collapsedRowCount) {
        RegionRow showAll;
        showAll.kind = RegionRow::Kind::ShowAll;
        showAll.count = int(main.size());
        rows.append(showAll);
    }
    return rows;
}

} // namespace talvik
