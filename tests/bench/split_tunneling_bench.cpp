// Throughput of the split-tunnelling exclusion, the only part of building a
// tunnel configuration whose cost grows with the user's input.

#include "services/split_tunneling.h"

#include <benchmark/benchmark.h>

using namespace talvik;

namespace {

// A deterministic, varied set of excluded networks: mostly /24s spread over the
// whole space by a fixed linear congruential sequence, with every tenth one a
// wider /16 and every seventh a /28 inside the previous network, so some
// exclusions overlap or nest.
QStringList excludedNetworks(int count)
{
    QStringList networks;
    quint32 state = 0x9E3779B9u;
    quint32 previous = 0;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        quint32 address = state;
        int prefix = 24;
        if (i % 10 == 9) {
            prefix = 16;
        } else if (i % 7 == 6) {
            address = previous | 0x30u;
            prefix = 28;
        }
        previous = address;
        networks.append(detail::V4(address, prefix).toString());
    }
    return networks;
}

void excludeMode(benchmark::State &state)
{
    const QStringList networks = excludedNetworks(int(state.range(0)));
    qsizetype blocks = 0;
    for (auto _ : state) {
        const QString allowed = computeAllowedIPs(SplitMode::Exclude, networks);
        benchmark::DoNotOptimize(allowed.data());
        blocks = allowed.count(QStringLiteral(", ")) + 1;
    }
    state.counters["blocks"] = double(blocks);
}

} // namespace

BENCHMARK(excludeMode)->ArgName("networks")->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
