#pragma once

// The look of the sawn page's sheet (SawnGrid): its hidden column, headers,
// widths, the merged totals cells and their first texts, and its style.
// Start-up lays it out; the clear command does the same again.

#include "pagekit/StyleSettings.h"

namespace csb {

class Grid;
class SettingsStore;

inline constexpr int kSawnColumns = 10;
inline constexpr int kSawnDesignRows = 5;
// Columns of SawnGrid whose widths the settings remember (not the hidden 9).
inline constexpr int kSawnStoredWidthColumns = 9;
// SawnGrid: row 0 holds the headers, rows 1 to rowCount - 2 the lines, the
// last row the totals. Column 9 is hidden.
namespace sawncol {
inline constexpr int kLength = 0, kWidth = 1, kThickness = 2, kPieces = 3, kBundles = 4, kPrice = 5,
                     kVolume = 6, kValue = 7, kRemark = 8, kHidden = 9;
}
// The cells of the totals row (columns 1-2 and 3-4 are merged).
namespace sawntotal {
inline constexpr int kLabel = 0, kBundles = 1, kVolume = 3, kValue = 5, kFreight = 6, kNet = 7;
}
// The style reaches rows 0 to 18 only; rows added beyond keep the defaults.
inline constexpr int kSawnStyledLastRow = 18;

// The cells meant to hold numbers: a line's length to value (not its remark).
bool IsSawnNumberCell(const Grid& sheet, int row, int column);

// A table with the sheet's ten columns and its header row.
bool IsSawnSheet(const Grid& table);

// Hidden column 9, headers in row 0 (fixed cells), widths of columns 5 to 8, the merges of
// the last row (columns 1-2 and 3-4) and its first totals texts.
void LayoutSawnGrid(Grid& grid);
// Font size and face from the settings, bold and centred over rows 0 to 18,
// columns 0 to 8; column 8 red in every row; the stored row height.
void ApplySawnGridStyle(Grid& grid, const SettingsStore& settings);
// The same style in parts: what it reads from the settings, and what it gives
// rows first to last (a page styles only the rows that changed).
StoredStyle ReadSawnStyle(const SettingsStore& settings);
void ApplySawnStyleToRows(Grid& grid, const StoredStyle& style, int first, int last);
// Column 8 red in rows first to last.
void ColourSawnRemarks(Grid& grid, int first, int last);

}  // namespace csb
