// The paper layout of a grid: pages, bands, whole rows, the header row on
// every page, hidden columns, fitting a wide table to the paper, and the
// print title's rules.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "grid/Grid.h"
#include "tables/PageLayout.h"

namespace csb {
namespace {

// Paper at 600 dots per inch, as a printer reports it.
constexpr PaperSpec kA4{4961, 7016, 600, 600};
constexpr PaperSpec kA5{3496, 4961, 600, 600};
constexpr PaperSpec kA4Landscape{7016, 4961, 600, 600};

// A list shaped like the log page's: one header row, nine columns with the
// last one hidden, `lines` rows of 30 pixels below it.
Grid List(int lines, int columnWidth = 88) {
    Grid grid(1 + lines, 9, 1, 0, 30, columnWidth);
    grid.setColumnWidth(8, 0);
    for (int r = 0; r < grid.rowCount(); ++r) grid.setText(r, 0, "r" + std::to_string(r));
    return grid;
}

std::vector<int> BodyRows(const Grid& grid, const PrintPage& page) {
    std::vector<int> rows;
    for (const PageRow& r : page.rows)
        if (r.row >= grid.fixedRows()) rows.push_back(r.row);
    return rows;
}

struct PagingCase {
    const char* name;
    int lines;
    PaperSpec paper;
    int titleSize;  // 0: leave the grid's default
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

// Whatever the list and the paper: the header row heads every page, every
// row comes exactly once and in order, no row crosses the footer band, and
// every page but the last is full (the next row would not have fitted).
TEST_P(Paging, HeaderOnEveryPageWholeRowsInOrder) {
    const PagingCase& c = GetParam();
    Grid grid = List(c.lines);
    if (c.titleSize != 0) SetPrintTitle(grid.printSettings(), "标题", "黑体", c.titleSize, true, 2);
    const PrintLayout layout = LayOutPages(grid, c.paper);

    ASSERT_GE(layout.pageCount(), 1);
    std::vector<int> seen;
    for (int p = 0; p < layout.pageCount(); ++p) {
        const PrintPage& page = layout.pages[static_cast<std::size_t>(p)];
        ASSERT_FALSE(page.rows.empty());
        EXPECT_EQ(page.rows.front().row, 0) << "page " << p + 1;
        EXPECT_EQ(page.rows.front().top, layout.table.y);
        for (std::size_t i = 1; i < page.rows.size(); ++i)
            EXPECT_EQ(page.rows[i].top, page.rows[i - 1].top + page.rows[i - 1].height);
        EXPECT_LE(page.rows.back().top + page.rows.back().height, layout.footer.y) << "page " << p + 1;
        const std::vector<int> body = BodyRows(grid, page);
        seen.insert(seen.end(), body.begin(), body.end());
        if (p + 1 < layout.pageCount()) {
            const int next = layout.pages[static_cast<std::size_t>(p) + 1].rows[1].row;
            const int wouldEnd = page.rows.back().top + page.rows.back().height +
                                 static_cast<int>(grid.rowHeight(next) * layout.scaleY);
            EXPECT_GT(wouldEnd, layout.footer.y) << "page " << p + 1 << " had room for row " << next;
        }
    }
    std::vector<int> expected(static_cast<std::size_t>(c.lines));
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Paging,
    ::testing::Values(PagingCase{"ThreeLines", 3, kA4, 0}, PagingCase{"NoLines", 0, kA4, 0},
                      PagingCase{"ThreeHundredLinesA4", 300, kA4, 0},
                      PagingCase{"ThreeHundredLinesA5", 300, kA5, 0},
                      PagingCase{"ThreeHundredLinesLandscape", 300, kA4Landscape, 0},
                      PagingCase{"BigTitle", 300, kA4, 30},
                      PagingCase{"ScreenResolution", 120, PaperSpec{794, 1123, 96, 96}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageLayout, PageCountFollowsTheRoomOnThePaper) {
    struct Case {
        const char* name;
        int lines;
        PaperSpec paper;
        int pages;
    };
    // A4 at 600 dpi: 297 mm less 2 + 2 mm margins, 6 + 6 mm bands and a 2 mm
    // gap leave 279 mm = 1054 screen pixels: the header row and 34 lines.
    const Case cases[] = {{"three lines", 3, kA4, 1},
                          {"one page full", 34, kA4, 1},
                          {"one more", 35, kA4, 2},
                          {"three hundred", 300, kA4, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayOutPages(List(c.lines), c.paper).pageCount(), c.pages) << c.name;
    }
    const Grid list = List(300);
    EXPECT_GT(LayOutPages(list, kA5).pageCount(), LayOutPages(list, kA4).pageCount());
}

TEST(PageLayout, BandsAndMarginsFromThePrintSettings) {
    Grid grid = List(3);
    const PrintLayout layout = LayOutPages(grid, kA4);
    // 600 dpi: 4 mm = 94.5 -> 94 units... rounded to the nearest unit.
    EXPECT_EQ(layout.printable, (DeviceRect{94, 47, 4961 - 2 * 94, 7016 - 2 * 47}));
    EXPECT_EQ(layout.header, (DeviceRect{94, 47, 4773, 142}));
    EXPECT_EQ(layout.table.y, 47 + 142 + 47);
    EXPECT_EQ(layout.footer, (DeviceRect{94, 7016 - 47 - 142, 4773, 142}));
    EXPECT_EQ(layout.titlePixels, 125);  // size 20 at 600 dpi

    // Margins beyond the paper still leave a layout, one row a page.
    for (auto& m : grid.printSettings().margins) m = margin::Largest;
    const PrintLayout squeezed = LayOutPages(grid, kA5);
    EXPECT_EQ(squeezed.pageCount(), 3);
    EXPECT_GE(squeezed.printable.width, 1);
}

TEST(PageLayout, ABigTitleStartsTheTableLower) {
    Grid normal = List(3);
    Grid big = List(3);
    SetPrintTitle(normal.printSettings(), "收购柯老板原杉木", "黑体", 20, true, 2);
    SetPrintTitle(big.printSettings(), "收购柯老板原杉木", "黑体", 30, true, 2);
    EXPECT_EQ(normal.printSettings().margins[margin::HeaderBand], 60);
    EXPECT_EQ(big.printSettings().margins[margin::HeaderBand], 139);
    EXPECT_GT(LayOutPages(big, kA4).table.y, LayOutPages(normal, kA4).table.y);
}

TEST(PageLayout, HiddenColumnsTakeNoRoom) {
    Grid grid = List(3);
    const PrintLayout before = LayOutPages(grid, kA4);
    grid.setColumnWidth(3, 0);
    const PrintLayout after = LayOutPages(grid, kA4);
    EXPECT_EQ(after.columnLeft[3], after.columnLeft[4]);
    EXPECT_EQ(after.tableWidth(), before.tableWidth() - (before.columnLeft[4] - before.columnLeft[3]));
    for (const PlacedCell& cell : CellsOnPage(grid, after, 0)) {
        EXPECT_NE(cell.column, 3);
        EXPECT_NE(cell.column, 8);
    }
}

TEST(PageLayout, AWideTableIsScaledToThePrintableWidth) {
    // 8 visible columns of 300 pixels: 2400 pixels, about 635 mm.
    Grid wide = List(60, 300);
    const PrintLayout layout = LayOutPages(wide, kA4);
    EXPECT_NEAR(layout.tableWidth(), layout.printable.width, 1);
    EXPECT_EQ(layout.columnLeft.front(), layout.printable.x);
    // Proportions kept: rows shrink by the same factor as the columns.
    EXPECT_DOUBLE_EQ(layout.scaleX, layout.scaleY);
    EXPECT_LT(layout.scaleX, 600.0 / 96.0);
    EXPECT_NEAR(layout.pages[0].rows[1].height, 30 * layout.scaleY, 1);
    // The table at its own size: no scaling.
    const PrintLayout narrow = LayOutPages(List(60), kA4);
    EXPECT_DOUBLE_EQ(narrow.scaleX, 600.0 / 96.0);
    // Shrunk rows fit more of them on a page.
    EXPECT_EQ(layout.pageCount(), 1);
    EXPECT_EQ(narrow.pageCount(), 2);
}

TEST(PageLayout, MergesAreOneCellOnThePage) {
    Grid grid = List(3);
    grid.appendRow();
    const int sign = grid.rowCount() - 1;
    grid.setText(sign, 0, "制表人签名：");
    grid.merge(sign, 0, sign, 7);
    grid.merge(1, 1, 2, 2);
    const PrintLayout layout = LayOutPages(grid, kA4);
    const std::vector<PlacedCell> cells = CellsOnPage(grid, layout, 0);

    int signatureCells = 0;
    for (const PlacedCell& cell : cells) {
        if (cell.row == sign) {
            ++signatureCells;
            EXPECT_EQ(cell.column, 0);
            EXPECT_EQ(cell.rect.x, layout.columnLeft[0]);
            EXPECT_EQ(cell.rect.right(), layout.columnLeft[8]);
        }
        if (cell.row == 1 && cell.column == 1) {
            EXPECT_EQ(cell.rect.right(), layout.columnLeft[3]);
            EXPECT_EQ(cell.rect.height, layout.pages[0].rows[1].height + layout.pages[0].rows[2].height);
        }
        EXPECT_FALSE(cell.row == 2 && (cell.column == 1 || cell.column == 2));
        EXPECT_EQ(cell.fixed, cell.row == 0);
    }
    EXPECT_EQ(signatureCells, 1);
    // 9 columns less the hidden one, 5 rows, less 7 covered by the signature
    // merge and 3 by the square one.
    EXPECT_EQ(cells.size(), 8u * 5u - 7u - 3u);
}

TEST(PrintTitle, OutOfRangeValuesFallBack) {
    struct Case {
        int size, alignment;
        const char* face;
        int wantSize, wantAlignment;
        const char* wantFace;
    };
    const Case cases[] = {{0, 0, "", 20, 2, "黑体"},
                          {101, 4, "宋体", 20, 2, "宋体"},
                          {1, 1, "黑体", 1, 1, "黑体"},
                          {100, 3, "黑体", 100, 3, "黑体"},
                          {-5, -1, "", 20, 2, "黑体"}};
    for (const Case& c : cases) {
        PrintSettings print;
        SetPrintTitle(print, "t", c.face, c.size, false, c.alignment);
        EXPECT_EQ(print.titleSize, c.wantSize) << c.size;
        EXPECT_EQ(print.titleAlignment, c.wantAlignment) << c.alignment;
        EXPECT_EQ(print.titleFace, c.wantFace);
        EXPECT_EQ(print.titleBold, 0);
    }
    // Bands: size × 254 ÷ dpi + 60, fraction dropped; sizes up to 20 leave it.
    PrintSettings print;
    print.margins[margin::HeaderBand] = 75;
    SetPrintTitle(print, "t", "黑体", 20, true, 2);
    EXPECT_EQ(print.margins[margin::HeaderBand], 75);
    SetPrintTitle(print, "t", "黑体", 21, true, 2);
    EXPECT_EQ(print.margins[margin::HeaderBand], 21 * 254 / 96 + 60);
    SetPrintTitle(print, "t", "黑体", 30, true, 2, 600);
    EXPECT_EQ(print.margins[margin::HeaderBand], 72);
}

TEST(PrintTexts, PageNumberAndDate) {
    EXPECT_EQ(PageNumberText(1, 3), "第 1 页 / 共 3 页");
    EXPECT_EQ(DateText({2024, 3, 5}), "2024-3-5");
    EXPECT_EQ(DateText({2024, 12, 25}), "2024-12-25");
    const CalendarDate today = Today();
    EXPECT_GE(today.year, 2024);
    EXPECT_TRUE(today.month >= 1 && today.month <= 12);
}

}  // namespace
}  // namespace csb
