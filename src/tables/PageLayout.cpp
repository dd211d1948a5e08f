/*
 * Turns a grid into print pages in device units and reads those pages back as cells to draw.
 * LayOutPages converts the print settings' margins from tenths of a millimetre into bands, scales
 * column widths and row heights from screen pixels, and packs the body rows into pages that each
 * start with the fixed rows. CellsOnPage then reads one page of that layout back as rectangles,
 * joining a merge's cells into one. It expects a layout made by LayOutPages for the same grid. The
 * title getters replace out-of-range values read from a file, and SetPrintTitle stores the title
 * already replaced.
 */
#include "tables/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "tables/texts.h"

namespace csb {

namespace {

constexpr int kDefaultTitleSize = 20;
constexpr int kDefaultTitleAlignment = 2;

// The stored margin is clamped to 0..Largest first, so a negative or huge value from a file cannot
// make a negative or runaway band.
int Margin(const PrintSettings& print, int index, int dpi) {
    return TenthsOfMmToDevice(std::clamp(print.margins[static_cast<std::size_t>(index)], 0, margin::Largest),
                              dpi);
}

int Round(double x) { return static_cast<int>(std::lround(x)); }

// Rows of one page in screen pixels from the top of the table, before they
// are scaled to the device.
struct PendingRow {
    int row;
    double offset;
    int height;
};

void PlaceRows(PrintPage& page, const std::vector<PendingRow>& rows, int tableTop, double scaleY) {
    page.rows.reserve(rows.size());
    for (const PendingRow& r : rows) {
        // Top and bottom are each rounded from the unrounded offset, so one row's bottom equals
        // the next row's top and no gaps or overlaps build up.
        const int top = Round(r.offset * scaleY);
        const int bottom = Round((r.offset + r.height) * scaleY);
        page.rows.push_back({r.row, tableTop + top, bottom - top});
    }
}

}  // namespace

CalendarDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string PageNumberText(int page, int pageCount) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, tabletext::kPageNumber, page, pageCount);
    return buffer;
}

std::string DateText(const CalendarDate& date) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, tabletext::kDate, date.year, date.month, date.day);
    return buffer;
}

// For example, 60 tenths at 96 dpi gives 60 × 96 / 254 = 22.68, which rounds to 23 device units.
int TenthsOfMmToDevice(int tenths, int dpi) { return Round(tenths * static_cast<double>(dpi) / 254.0); }

int TitleSize(const PrintSettings& print) {
    return print.titleSize >= 1 && print.titleSize <= 100 ? print.titleSize : kDefaultTitleSize;
}

int TitleAlignment(const PrintSettings& print) {
    return print.titleAlignment >= 1 && print.titleAlignment <= 3 ? print.titleAlignment
                                                                  : kDefaultTitleAlignment;
}

std::string TitleFace(const PrintSettings& print) {
    return print.titleFace.empty() ? std::string(tabletext::kDefaultTitleFace) : print.titleFace;
}

void SetPrintTitle(PrintSettings& print, std::string text, std::string face, int size, bool bold,
                   int alignment, int layoutDpi) {
    print.title = std::move(text);
    print.titleFace = std::move(face);
    print.titleSize = size;
    print.titleAlignment = alignment;
    // The raw values are stored first because the getters read them from `print`; for example, a
    // size of 0 becomes 20 and an empty face becomes the default face.
    print.titleFace = TitleFace(print);
    print.titleSize = TitleSize(print);
    print.titleAlignment = TitleAlignment(print);
    print.titleBold = bold ? 1 : 0;
    // A big title needs a taller band than the default one.
    if (print.titleSize > kDefaultTitleSize) {
        const int dpi = layoutDpi > 0 ? layoutDpi : kScreenDpi;
        // Integer arithmetic: size 40 at 96 dpi gives 40 × 254 / 96 = 105, plus 60, so 165 tenths.
        print.margins[margin::HeaderBand] = print.titleSize * 254 / dpi + 60;
    }
}

PrintLayout LayOutPages(const Grid& grid, const PaperSpec& paper) {
    const PrintSettings& print = grid.printSettings();
    // A zero or negative resolution counts as 1.
    const int dpiX = std::max(1, paper.dpiX);
    const int dpiY = std::max(1, paper.dpiY);
    PrintLayout layout;

    // Margins larger than the paper leave at least a sliver to draw on, so
    // the layout never runs out of room to place a row.
    const int left = Margin(print, margin::Left, dpiX);
    const int top = Margin(print, margin::Top, dpiY);
    const int width = std::max(1, paper.width - left - Margin(print, margin::Right, dpiX));
    const int height = std::max(1, paper.height - top - Margin(print, margin::Bottom, dpiY));
    layout.printable = {left, top, width, height};
    const int headerBand = Margin(print, margin::HeaderBand, dpiY);
    const int footerBand = Margin(print, margin::FooterBand, dpiY);
    layout.header = {left, top, width, headerBand};
    layout.footer = {left, layout.printable.bottom() - footerBand, width, footerBand};
    const int tableTop = layout.header.bottom() + Margin(print, margin::Gap, dpiY);
    // When the bands and the gap fill the printable area, the table gets height 0.
    layout.table = {left, tableTop, width, std::max(0, layout.footer.y - tableTop)};

    // Screen pixels to device units; a table wider than the paper shrinks to fit.
    layout.scaleX = dpiX / static_cast<double>(kScreenDpi);
    layout.scaleY = dpiY / static_cast<double>(kScreenDpi);
    const int columns = grid.columnCount();
    double tablePixels = 0;
    for (int c = 0; c < columns; ++c) tablePixels += std::max(0, grid.columnWidth(c));
    // For example, 1000 px of columns at 600 dpi needs 6250 units; with a width of 4800 the fit is
    // 0.768, and both scales shrink by it so rows keep their proportions.
    if (tablePixels * layout.scaleX > width) {
        const double fit = width / (tablePixels * layout.scaleX);
        layout.scaleX *= fit;
        layout.scaleY *= fit;
    }
    layout.columnLeft.reserve(static_cast<std::size_t>(columns) + 1);
    double x = 0;
    for (int c = 0; c <= columns; ++c) {
        // Each edge is rounded from the running unrounded total, so rounding error does not build
        // up across columns.
        layout.columnLeft.push_back(left + Round(x * layout.scaleX));
        if (c < columns) x += std::max(0, grid.columnWidth(c));
    }
    // Taken from the unfitted resolution, so the title and footer keep their size when the table
    // shrinks.
    layout.bandScale = dpiY / static_cast<double>(kScreenDpi);
    layout.titlePixels = Round(TitleSize(print) * layout.bandScale);

    // The fixed rows head every page; below them as many whole rows as fit.
    const int rows = grid.rowCount();
    const int fixed = std::clamp(grid.fixedRows(), 0, rows);
    std::vector<PendingRow> head;
    double fixedPixels = 0;
    for (int r = 0; r < fixed; ++r) {
        const int h = std::max(0, grid.rowHeight(r));
        head.push_back({r, fixedPixels, h});
        fixedPixels += h;
    }
    // This is in screen pixels. If the fixed rows alone overfill the table area it is negative,
    // and every visible row then goes on a page of its own.
    const double room = layout.table.height / layout.scaleY - fixedPixels;

    std::vector<PendingRow> body;
    double used = 0;
    bool anyShown = false;
    auto finishPage = [&] {
        PrintPage page;
        PlaceRows(page, head, tableTop, layout.scaleY);
        PlaceRows(page, body, tableTop, layout.scaleY);
        layout.pages.push_back(std::move(page));
        body.clear();
        used = 0;
        anyShown = false;
    };
    for (int r = fixed; r < rows; ++r) {
        const int h = std::max(0, grid.rowHeight(r));
        // A row never splits; one taller than the page stands alone on its own.
        if (h > 0 && anyShown && used + h > room + 1e-9) finishPage();
        body.push_back({r, fixedPixels + used, h});
        used += h;
        if (h > 0) anyShown = true;
    }
    // A grid with no body rows still gets one page holding only the fixed rows.
    if (!body.empty() || layout.pages.empty()) finishPage();
    return layout;
}

std::vector<PlacedCell> CellsOnPage(const Grid& grid, const PrintLayout& layout, int page) {
    std::vector<PlacedCell> cells;
    if (page < 0 || page >= layout.pageCount()) return cells;
    const std::vector<PageRow>& rows = layout.pages[static_cast<std::size_t>(page)].rows;
    // Limited by columnLeft as well, in case the grid has more columns than the layout was made
    // for.
    const int columns = std::min(grid.columnCount(), static_cast<int>(layout.columnLeft.size()) - 1);
    auto isFixed = [&](int row, int column) {
        return row < grid.fixedRows() || column < grid.fixedColumns();
    };
    std::vector<const MergeRange*> drawn;

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PageRow& pr = rows[i];
        if (pr.height <= 0) continue;
        for (int c = 0; c < columns; ++c) {
            const int x = layout.columnLeft[static_cast<std::size_t>(c)];
            const int right = layout.columnLeft[static_cast<std::size_t>(c) + 1];
            // A hidden column has no width and draws nothing.
            if (right <= x) continue;
            const MergeRange* m = grid.mergeAt(pr.row, c);
            if (m == nullptr) {
                cells.push_back({pr.row, c, {x, pr.top, right - x, pr.height}, isFixed(pr.row, c)});
                continue;
            }
            // Each merge is emitted once per call, at its first visible cell on this page. A merge
            // that spans a page break is therefore drawn on each page it reaches.
            if (std::find(drawn.begin(), drawn.end(), m) != drawn.end()) continue;
            drawn.push_back(m);
            // The merge is already in `drawn`, so if its master cell is invalid, none of its cells
            // are drawn.
            if (!grid.isValid(m->masterRow, m->masterColumn)) continue;
            // The merge's rows that follow on this page belong to the same rectangle.
            std::size_t last = i;
            // Row numbers must be consecutive. This stops the extension at a jump, such as from
            // the fixed rows to the first body row of a later page.
            while (last + 1 < rows.size() && rows[last + 1].row >= m->top &&
                   rows[last + 1].row <= m->bottom && rows[last + 1].row == rows[last].row + 1)
                ++last;
            // The merge's columns are clamped to those in the layout, so its right edge never
            // indexes past columnLeft.
            const int left = layout.columnLeft[static_cast<std::size_t>(std::max(m->left, 0))];
            const int end = layout.columnLeft[static_cast<std::size_t>(std::min(m->right, columns - 1)) + 1];
            const int bottom = rows[last].top + rows[last].height;
            cells.push_back({m->masterRow,
                             m->masterColumn,
                             {left, pr.top, end - left, bottom - pr.top},
                             isFixed(m->masterRow, m->masterColumn)});
        }
    }
    return cells;
}

}  // namespace csb
