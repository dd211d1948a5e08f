/*
 * Lays out and styles the log page's input row and log list, and tells which of their cells hold
 * numbers. Layout functions write headers and widths once. The style functions can run again:
 * ApplyLogGridStyle reads the stored style and passes it to ApplyLogStyleToRows, which the
 * recalculation can also call for just a range of rows.
 */
#include "logpage/LogLayout.h"

#include "grid/Grid.h"
#include "logpage/texts.h"
#include "pagekit/SettingsStore.h"
#include "pagekit/StyleSettings.h"
#include "pagekit/TableKind.h"
#include "pagekit/texts.h"

namespace csb {

namespace {
constexpr Color kHeaderGrey = Rgb(192, 192, 192);
constexpr Color kRed = Rgb(255, 0, 0);
}  // namespace

void LayoutInputGrid(Grid& grid) {
    // logtext::kInputHeaders must have at least kInputColumns entries.
    for (int column = 0; column < kInputColumns; ++column)
        grid.setText(0, column, logtext::kInputHeaders[column]);
    grid.setColumnWidth(1, 80);
    grid.setColumnWidth(3, 80);
    grid.setColumnWidth(4, 85);
}

void ApplyInputGridStyle(Grid& grid) {
    const int rows = grid.rowCount();
    const int columns = grid.columnCount();
    grid.setFontSize(0, 0, rows, columns, text::kDefaultFontSize);
    grid.setFontName(0, 0, rows, columns, text::kDefaultFace);
    grid.setFontBold(0, 0, rows, columns, true);
    // Only row 0 is made read-only and grey; row 1 stays open for typing.
    grid.setReadOnly(0, 0, 0, columns, true);
    grid.setCentered(0, 0, rows, columns);
    grid.setBackgroundColor(0, 0, 0, columns, kHeaderGrey);
}

bool IsInputNumberCell(int row, int column) {
    // The pricing-mode column is left out, since it holds a code and not a number.
    return row == kInputRow && column >= 0 && column < kInputColumns && column != inputcol::kMode;
}

bool IsLogNumberCell(const Grid& list, int row, int column) {
    // Excludes the header row and the totals row: with 5 rows, only rows 1 to 3 count; with 2
    // rows, none do.
    return row >= 1 && row <= list.rowCount() - 2 && column >= logcol::kLength && column <= logcol::kValue;
}

bool IsLogList(const Grid& table) { return HasHeaderRow(table, kLogColumns, logtext::kListHeaders); }

void LayoutLogGrid(Grid& grid) {
    // A width of 0 hides the parking column.
    grid.setColumnWidth(kLogColumns - 1, 0);
    for (int column = 0; column < static_cast<int>(logtext::kListHeaders.size()); ++column)
        grid.setText(0, column, logtext::kListHeaders[column]);
    grid.markFixedCells();
    // With no lines yet, row 1 is the totals row, so it gets the placeholder texts.
    WriteLogTotalsPlaceholder(grid, 1);
    grid.setText(1, 6, "");
}

void WriteLogTotalsPlaceholder(Grid& grid, int row) {
    for (int column = 0; column < static_cast<int>(logtext::kTotalsPlaceholder.size()); ++column)
        grid.setText(row, column, logtext::kTotalsPlaceholder[column]);
}

void ApplyLogGridStyle(Grid& grid, const SettingsStore& settings, bool withColumn7Width) {
    ApplyLogStyleToRows(grid, ReadLogStyle(settings), 0, grid.rowCount());
    // Widths are set here, apart from the per-cell pass, and only when the caller asks for them.
    if (withColumn7Width) grid.setColumnWidth(logcol::kRemark, kLogRemarkWidth);
}

StoredStyle ReadLogStyle(const SettingsStore& settings) {
    return ReadStoredStyle(settings, key::kLogFontSize, key::kLogFace, key::kLogRowHeight);
}

void ApplyLogStyleToRows(Grid& grid, const StoredStyle& style, int first, int last) {
    // One pass over the cells: the stored font everywhere, the remark column red.
    StyleFontWriter writeFont(style);
    // Colour and font are set in the same callback, so each cell is visited once.
    grid.updateCells(first, 0, last, grid.columnCount(), [&writeFont](Cell& cell, int column) {
        if (column == logcol::kRemark) cell.textColor = kRed;
        writeFont(cell);
    });
    ApplyStyleRowHeight(grid, first, last, style);
}

}  // namespace csb
