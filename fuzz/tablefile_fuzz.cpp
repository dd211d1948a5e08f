// Feeds arbitrary bytes to the table file reader, as a file on disk.
//
// - A refused file must leave the grid exactly as it was.
// - A loaded file must save and load again with the same sizes, merges,
//   texts and kept data; fields that a save normalises (a font face longer
//   than its field, flag B, the current and selected bits, attributes equal
//   to the defaults) may change once.
// - From then on a save and a load change nothing, byte for byte.
// - A load of some rows' texts refuses the same files with the same reason,
//   and gives those rows the texts a whole load gives.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "grid/Grid.h"
#include "tables/TableFile.h"

namespace {

namespace fs = std::filesystem;
using namespace csb;

// Every input is written to a file; tmpfs keeps that from costing more than
// the parse itself.
std::string TempPath(const char* name) {
    const fs::path dir = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return (dir / ("csb-tablefile-fuzz-" + std::to_string(::getpid()) + "-" + name)).string();
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "tablefile_fuzz: %s\n", what);
        std::abort();
    }
}

const Grid& Reference() {
    static const Grid grid = [] {
        Grid g(4, 3, 1, 0, 30, 60);
        g.setText(0, 0, "长度");
        g.setText(3, 2, "=1.5立方");
        g.merge(3, 0, 3, 1);
        g.setFontSize(0, 0, 0, 2, 14);
        g.printSettings().title = "报表";
        return g;
    }();
    return grid;
}

bool SameStructure(const Grid& a, const Grid& b) {
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount()) return false;
    if (a.fixedRows() != b.fixedRows() || a.fixedColumns() != b.fixedColumns()) return false;
    if (a.defaultRowHeight() != b.defaultRowHeight()) return false;
    if (a.defaultColumnWidth() != b.defaultColumnWidth()) return false;
    if (!(a.settings() == b.settings()) || a.merges() != b.merges()) return false;
    if (a.columnEditors() != b.columnEditors()) return false;
    if (a.rulesA() != b.rulesA() || a.rulesB() != b.rulesB()) return false;
    for (int r = 0; r < a.rowCount(); ++r)
        if (a.rowHeight(r) != b.rowHeight(r)) return false;
    for (int c = 0; c < a.columnCount(); ++c)
        if (a.columnWidth(c) != b.columnWidth(c)) return false;
    for (int r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.columnCount(); ++c) {
            const Cell& x = a.cell(r, c);
            const Cell& y = b.cell(r, c);
            if (x.text != y.text || x.checkState != y.checkState || x.picture != y.picture ||
                x.format != y.format || x.attributeA != y.attributeA || x.margin != y.margin)
                return false;
        }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = TempPath("in.Kv");
    static const std::string saved = TempPath("saved.Kv");
    std::FILE* file = std::fopen(input.c_str(), "wb");
    Check(file != nullptr, "cannot write the input file");
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);

    Grid grid = Reference();
    std::string reason;
    const bool loaded = TableFile::Load(grid, input, &reason);
    Grid texts = Reference();
    std::string textsReason;
    const std::vector<int> rows = {0, -3, -1};
    Check(TableFile::LoadTexts(texts, input, rows, &textsReason) == loaded,
          "a load of texts and a whole load disagree");
    Check(textsReason == reason, "a load of texts refused for another reason");
    if (!loaded) {
        Check(grid.sameContent(Reference()), "a refused file changed the grid");
        Check(texts.sameContent(Reference()), "a refused load of texts changed the grid");
        return 0;
    }
    Check(texts.rowCount() == grid.rowCount() && texts.columnCount() == grid.columnCount(),
          "a load of texts has another shape");
    for (int r = 0; r < grid.rowCount(); ++r) {
        const bool asked = r == 0 || r == grid.rowCount() - 3 || r == grid.rowCount() - 1;
        for (int c = 0; c < grid.columnCount(); ++c)
            Check(texts.text(r, c) == (asked ? grid.text(r, c) : std::string()),
                  "a load of texts gave another text");
    }

    Check(TableFile::Save(grid, saved), "cannot save a loaded grid");
    Grid again;
    again.setDefaultFont(grid.defaultFont());
    Check(TableFile::Load(again, saved), "a saved grid does not load");
    Check(SameStructure(grid, again), "a save and load changed the grid");

    const std::string first = TableFile::Encode(again);
    Grid third;
    third.setDefaultFont(again.defaultFont());
    Check(TableFile::Decode(first, third), "a second save does not load");
    Check(third.sameContent(again), "a second save and load changed the grid");
    Check(TableFile::Encode(third) == first, "a second save wrote other bytes");
    return 0;
}
