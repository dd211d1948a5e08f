// Saving and loading a table file of 10,000 rows by 10 columns, every cell
// with a text, a font of its own and most with colours, each beside a
// baseline that writes (the safe way every save takes) or reads the same
// number of bytes.
// bench/main.cpp prints each case's CPU-time ratio to its "_Baseline"; the
// table above it also shows the wall time, which for the save includes the
// flush to disk that keeps a crash from leaving half a file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/FileIo.h"
#include "grid/Grid.h"
#include "tables/TableFile.h"

namespace {

namespace fs = std::filesystem;
using namespace csb;

constexpr int kRows = 10000;
constexpr int kColumns = 10;

const Grid& BigGrid() {
    static const Grid grid = [] {
        Grid g(kRows, kColumns, 1, 0, 30, 60);
        const char* headers[] = {"序号", "长度", "宽度", "厚度", "根数",
                                 "件数", "单价", "体积", "金额", "备注"};
        for (int c = 0; c < kColumns; ++c) g.setText(0, c, headers[c]);
        for (int r = 1; r < kRows; ++r) {
            g.setInteger(r, 0, r);
            g.setNumber(r, 1, 4 + r % 7 * 0.5);
            g.setNumber(r, 2, 10 + r % 13);
            g.setNumber(r, 3, 2 + r % 5);
            g.setInteger(r, 4, r % 30);
            g.setInteger(r, 5, r % 9);
            g.setNumber(r, 6, 1450.5);
            g.setNumber(r, 7, 0.0123 * r);
            g.setNumber(r, 8, 17.25 * r);
            g.setText(r, 9, r % 3 == 0 ? "杉木 特级" : "松木");
        }
        g.setFontSize(0, 0, kRows, kColumns, 14);
        g.setFontBold(0, 0, 0, kColumns, true);
        g.setCentered(0, 0, kRows, kColumns);
        g.setTextColor(0, 8, kRows, 8, Rgb(255, 0, 0));
        for (int r = 1; r < kRows; r += 2) g.setBackgroundColor(r, 0, r, kColumns, Rgb(240, 240, 255));
        g.setReadOnly(0, 0, 0, kColumns, true);
        return g;
    }();
    return grid;
}

std::string BenchPath(const char* name) {
    return (fs::temp_directory_path() / ("csb-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

// The size of the file the grid makes.
std::size_t FileSize() {
    static const std::size_t size = [] {
        Grid g = BigGrid();
        return TableFile::Encode(g).size();
    }();
    return size;
}

void BM_TableSave(benchmark::State& state) {
    Grid grid = BigGrid();
    const std::string path = BenchPath("save.Kv");
    for (auto _ : state) {
        if (!TableFile::Save(grid, path)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(FileSize()));
    fs::remove(path);
}
BENCHMARK(BM_TableSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every save replaces its file the safe way (a temporary file flushed to the
// disk, then renamed over the old one), so the baseline writes the same
// number of bytes the same way; a plain fwrite would leave the flush, which
// no encoding can avoid, on the save's side alone.
void BM_TableSave_Baseline(benchmark::State& state) {
    const std::string bytes(FileSize(), 'x');
    const std::string path = BenchPath("plain-save");
    for (auto _ : state) {
        if (!WriteFileAtomically(path, bytes)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
    fs::remove(path);
}
BENCHMARK(BM_TableSave_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableLoad(benchmark::State& state) {
    Grid source = BigGrid();
    const std::string path = BenchPath("load.Kv");
    TableFile::Save(source, path);
    ::sync();  // written back before the reads are timed, as for the baseline's file
    Grid grid;
    for (auto _ : state) {
        if (!TableFile::Load(grid, path)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(grid.text(kRows - 1, 9).data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(FileSize()));
    fs::remove(path);
}
BENCHMARK(BM_TableLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// Not a figure of its own, but the floor under BM_TableLoad: what replacing
// a grid's cells costs with every value already at hand. The grid's 100,000
// cells are made anew (copied from the same grid) and its old ones freed,
// with no file read and nothing decoded.
void BM_TableCells(benchmark::State& state) {
    const Grid& source = BigGrid();
    Grid grid = source;
    for (auto _ : state) {
        grid.assignContent(Grid(source));
        benchmark::DoNotOptimize(grid.text(kRows - 1, 9).data());
    }
}
BENCHMARK(BM_TableCells)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableLoad_Baseline(benchmark::State& state) {
    const std::string path = BenchPath("plain-load");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const std::string bytes(FileSize(), 'x');
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        ::sync();
    }
    std::string buffer(FileSize(), '\0');
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f || std::fread(buffer.data(), 1, buffer.size(), f) != buffer.size())
            state.SkipWithError("read failed");
        if (f) std::fclose(f);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(buffer.size()));
    fs::remove(path);
}
BENCHMARK(BM_TableLoad_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
