// LogUnitVolume plus the text the list shows, over 100,000 (length,
// diameter) pairs, beside formatting the same doubles alone.

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "base/Numbers.h"
#include "logpage/LogVolume.h"

namespace {

const std::vector<std::pair<double, double>>& Pairs() {
    static const std::vector<std::pair<double, double>> pairs = [] {
        std::mt19937 random(42);
        std::uniform_int_distribution<int> length(1, 24), diameter(4, 60);
        std::vector<std::pair<double, double>> p;
        p.reserve(100000);
        for (int i = 0; i < 100000; ++i) p.emplace_back(length(random) * 0.5, diameter(random));
        return p;
    }();
    return pairs;
}

void BM_LogUnitVolumeText(benchmark::State& state) {
    const auto& pairs = Pairs();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& [l, d] : pairs) bytes += csb::ToText(csb::LogUnitVolume(l, d)).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(pairs.size()));
}
BENCHMARK(BM_LogUnitVolumeText)->Unit(benchmark::kMillisecond);

// The same ToText calls on the very volumes shown, computed beforehand: how
// long a text takes depends on its digits, so the baseline formats the same
// doubles the case does.
void BM_LogUnitVolumeText_Baseline(benchmark::State& state) {
    const auto& pairs = Pairs();
    std::vector<double> volumes;
    volumes.reserve(pairs.size());
    for (const auto& [l, d] : pairs) volumes.push_back(csb::ComputeLogUnitVolume(l, d));
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const double v : volumes) bytes += csb::ToText(v).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(pairs.size()));
}
BENCHMARK(BM_LogUnitVolumeText_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
