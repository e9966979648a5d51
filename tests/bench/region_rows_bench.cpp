// Building the regions panel's rows for 200 regions: filter, sort by
// latency, favourites, fastest row, on every latency that arrives.

#include "ui/main/regions/region_rows.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace talvik;

namespace {

// Every run measures the same mix, because the seed is fixed. Of the 200 regions, 12 are offline
// and unavailable (0, 17, up to 187), 10 are favourites and 23 have no latency. The three groups
// overlap: region 0 is in all of them, region 153 is offline and unmeasured.
RegionRowsInput twoHundredRegions()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> latency(5, 400);
    RegionRowsInput input;
    for (int i = 0; i < 200; ++i) {
        const QString slug = QStringLiteral("region-%1").arg(i);
        input.regions << Region().copyWith({.slug = slug,
                                            .displayName = QStringLiteral("Region %1").arg(i),
                                            .countryCode = QStringLiteral("DE"),
                                            .nodesTotal = 3,
                                            .nodesOnline = i % 17 == 0 ? 0 : 3,
                                            .isFavourite = i % 20 == 0,
                                            .isAvailable = i % 17 != 0,
                                            .pingHost = slug + QStringLiteral(".example")});
        // A region left out here has no entry at all, so the sort also meets regions whose latency
        // is unknown.
        if (i % 9 != 0)
            input.latencies.insert(slug, latency(random));
    }
    return input;
}

void BM_RegionRows200(benchmark::State &state)
{
    RegionRowsInput input = twoHundredRegions();
    // The argument is 0 or 1, so the two runs time the list without and with showAll.
    input.showAll = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(buildRegionRows(input));
}
BENCHMARK(BM_RegionRows200)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RegionRows200Search(benchmark::State &state)
{
    RegionRowsInput input = twoHundredRegions();
    // Ignoring case, this text begins 111 display names: "Region 1", 10 to 19 and 100 to 199.
    input.query = QStringLiteral("region 1");
    for (auto _ : state)
        benchmark::DoNotOptimize(buildRegionRows(input));
}
BENCHMARK(BM_RegionRows200Search)->Unit(benchmark::kMicrosecond);

} // namespace
