// What a grid costs as its content grows, not as its declared size does.
//
// BM_GridMemory: a grid declared 1414 x 1414 (the most cells a table file may
// declare), with more and more of its cells written; the counters give the
// heap it holds, per declared cell and per written cell. An empty cell costs
// a slot of four bytes; a written one a whole cell.
//
// BM_ShowMerges: reading a table file and writing it out as text (what
// `caisuanbao-cli show` does), with 1x2 merges over every cell, for growing
// numbers of merges, beside the same grid without merges. The ratio stays
// flat and the fitted complexity is linear: a merge lookup does not walk the
// list.

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstddef>
#include <map>
#include <string>

#include "grid/Grid.h"
#include "tables/TableFile.h"
#include "tables/TableText.h"

namespace {

using namespace csb;

constexpr int kSide = 1414;

std::size_t HeapInUse() {
#if defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

void BM_GridMemory(benchmark::State& state) {
    const auto written = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        Grid grid(kSide, kSide, 1, 0);
        for (int i = 0; i < written; ++i) grid.setText(i / kSide, i % kSide, "7");
        bytes = HeapInUse() - before;
        benchmark::DoNotOptimize(grid);
    }
    state.counters["heap_MiB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["bytes_per_declared_cell"] = static_cast<double>(bytes) / (double(kSide) * kSide);
    if (written > 0) state.counters["bytes_per_written_cell"] = static_cast<double>(bytes) / written;
}
BENCHMARK(BM_GridMemory)
    ->Arg(0)
    ->Arg(kSide)
    ->Arg(100 * kSide)
    ->Arg(kSide* kSide)
    ->Unit(benchmark::kMillisecond);

// The file of a grid of merges / 200 rows by 400 columns, every row made of
// 200 merged pairs (or none), a number in every tenth row.
const std::string& MergeFile(int merges, bool merged) {
    static std::map<std::pair<int, bool>, std::string> files;
    std::string& bytes = files[{merges, merged}];
    if (bytes.empty()) {
        Grid grid(merges / 200, 400, 1, 0);
        auto& list = grid.mergesRef();
        for (int r = 0; r < grid.rowCount() && merged; ++r)
            for (int c = 0; c + 1 < 400; c += 2) list.push_back({r, c, r, c, r, c + 1});
        for (int r = 0; r < grid.rowCount(); r += 10) grid.setInteger(r, 0, r);
        bytes = TableFile::Encode(grid);
    }
    return bytes;
}

void ShowFile(benchmark::State& state, bool merged) {
    const auto merges = static_cast<int>(state.range(0));
    const std::string& bytes = MergeFile(merges, merged);
    for (auto _ : state) {
        Grid grid;
        TableFile::Decode(bytes, grid);
        benchmark::DoNotOptimize(GridAsTsv(grid));
    }
    state.SetComplexityN(merges);
}

void BM_ShowMerges(benchmark::State& state) { ShowFile(state, true); }
void BM_ShowMerges_Baseline(benchmark::State& state) { ShowFile(state, false); }
BENCHMARK(BM_ShowMerges)
    ->RangeMultiplier(2)
    ->Range(25000, 200000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMerges_Baseline)->RangeMultiplier(2)->Range(25000, 200000)->Unit(benchmark::kMillisecond);

}  // namespace
