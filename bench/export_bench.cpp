// Exporting a log list of 10,000 lines to a workbook, beside libxlsxwriter
// writing the same texts in the same text format bare: no temporary file, no
// rename, no flush to disk, no fitted widths, no checks of the texts.
// bench/main.cpp prints the CPU-time ratio of the export to its "_Baseline";
// the table above it also shows the wall time, which for the export includes
// the flush to disk that keeps a failed export from damaging an older file.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>

#include "grid/Grid.h"
#include "logpage/LogLayout.h"
#include "tables/GridWorkbook.h"

namespace {

namespace fs = std::filesystem;
using namespace csb;

constexpr int kLines = 10000;

// A list as the log page shows it: the header, the lines, the totals row and
// the hidden last column.
const Grid& LongList() {
    static const Grid grid = [] {
        Grid g(kLines + 2, kLogColumns, 1, 0, 30, 88);
        LayoutLogGrid(g);
        for (int r = 1; r <= kLines; ++r) {
            g.setNumber(r, logcol::kLength, 4 + r % 5 * 0.2);
            g.setInteger(r, logcol::kDiameter, 14 + r % 30);
            g.setInteger(r, logcol::kPieces, 1 + r % 40);
            g.setNumber(r, logcol::kVolume, 0.0123 * (r % 97) + 0.1);
            g.setInteger(r, logcol::kPrice, 1350);
            g.setInteger(r, logcol::kValue, 17 * (r % 300));
            g.setText(r, logcol::kMode, r % 4 == 0 ? "支/元" : "立方/元");
            if (r % 10 == 0) g.setText(r, logcol::kRemark, "收购柯老板原杉木");
        }
        const char* totals[] = {"合计",        "=204950支",    "=6217.1234立方",
                                "=25432100元", "-码费62180元", "=25369920元"};
        for (int c = 0; c < 6; ++c) g.setText(kLines + 1, c, totals[c]);
        return g;
    }();
    return grid;
}

std::string BenchPath(const char* name) {
    return (fs::temp_directory_path() / ("csb-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

void BM_ExportList(benchmark::State& state) {
    const Grid& grid = LongList();
    const std::string path = BenchPath("export.xlsx");
    for (auto _ : state) {
        if (!SaveGridAsWorkbook(grid, path)) state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * grid.rowCount());
    fs::remove(path);
}
BENCHMARK(BM_ExportList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportList_Baseline(benchmark::State& state) {
    const Grid& grid = LongList();
    const std::string path = BenchPath("bare.xlsx");
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* text = workbook_add_format(book);
        format_set_num_format(text, "@");
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c + 1 < grid.columnCount(); ++c)
                worksheet_write_string(sheet, r, c, grid.text(r, c).c_str(), text);
        if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * grid.rowCount());
    fs::remove(path);
}
BENCHMARK(BM_ExportList_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
