#pragma once

// The look of the log page's two grids: the input row (InputGrid) and the list
// with its totals row (LogGrid). Start-up lays both out; the list's clear
// command and every recalculation apply LogGrid's style again.

#include "pagekit/StyleSettings.h"

namespace csb {

class Grid;
class SettingsStore;

// InputGrid: 2 x 7, no fixed rows; the list: 9 columns, one header row.
inline constexpr int kInputColumns = 7;
inline constexpr int kLogColumns = 9;
// Columns of LogGrid whose widths the settings remember (the hidden parking
// column 8 is not one of them).
inline constexpr int kLogStoredWidthColumns = 8;
inline constexpr int kLogRemarkWidth = 156;

// InputGrid: row 0 holds the headers, row 1 is where the clerk types.
inline constexpr int kInputRow = 1;
namespace inputcol {
inline constexpr int kStep = 0, kFee = 1, kMode = 2, kLength = 3, kDiameter = 4, kPieces = 5, kPrice = 6;
}

// LogGrid: row 0 holds the headers, rows 1 to rowCount - 2 the lines, the
// last row the totals. Column 8 is hidden: a place to park the cursor.
namespace logcol {
inline constexpr int kLength = 0, kDiameter = 1, kPieces = 2, kVolume = 3, kPrice = 4, kValue = 5, kMode = 6,
                     kRemark = 7, kParking = 8;
}
// The cells of the totals row. A list without an unloading fee has no fee
// cell, and its pieces and volume move one column right (to 2 and 3).
namespace logtotal {
inline constexpr int kLabel = 0, kPieces = 1, kVolume = 2, kValue = 3, kFee = 4, kNet = 5;
}

// InputGrid's headers in row 0 and its column widths (1 and 3: 80, 4: 85).
void LayoutInputGrid(Grid& grid);
// Size 14, "黑体", bold and centred everywhere; row 0 read-only and grey.
void ApplyInputGridStyle(Grid& grid);

// The cells meant to hold numbers: the input row but its pricing code, and
// a line's length to value (not its pricing mode or remark).
bool IsInputNumberCell(int row, int column);
bool IsLogNumberCell(const Grid& list, int row, int column);

// A table with the list's nine columns and its header row (a log list
// opened from a file, say).
bool IsLogList(const Grid& table);

// LogGrid's hidden column 8, the headers in row 0 (fixed cells) and the placeholder totals
// row in row 1, its pricing cell empty (the grid has its two rows already).
void LayoutLogGrid(Grid& grid);
// Writes the placeholder totals texts into a row (columns 0 to 5).
void WriteLogTotalsPlaceholder(Grid& grid, int row);
// Column 7 red, font size and face from the settings, bold, centred, the
// remark column's width (when asked) and the stored row height.
void ApplyLogGridStyle(Grid& grid, const SettingsStore& settings, bool withColumn7Width);
// The same style in parts: what it reads from the settings, and the cells and
// heights of rows first to last (the recalculation styles only the rows that
// changed, and all of them when the settings did).
StoredStyle ReadLogStyle(const SettingsStore& settings);
void ApplyLogStyleToRows(Grid& grid, const StoredStyle& style, int first, int last);

}  // namespace csb
