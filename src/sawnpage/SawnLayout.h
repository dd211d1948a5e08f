#pragma once

// The look of the sawn page's sheet (SawnGrid): its hidden column, headers,
// widths, the merged totals cells and their first texts, and its style.
// Start-up lays it out; the clear command does the same again.

namespace csb {

class Grid;
class SettingsStore;

inline constexpr int kSawnColumns = 10;
inline constexpr int kSawnDesignRows = 5;
// Columns of SawnGrid whose widths the settings remember (not the hidden 9).
inline constexpr int kSawnStoredWidthColumns = 9;
inline constexpr int kSawnRemarkColumn = 8;
// The style reaches rows 0 to 18 only; rows added beyond keep the defaults.
inline constexpr int kSawnStyledLastRow = 18;

// Hidden column 9, headers in row 0, widths of columns 5 to 8, the merges of
// the last row (columns 1-2 and 3-4) and its first totals texts.
void LayoutSawnGrid(Grid& grid);
// Font size and face from the settings, bold and centred over rows 0 to 18,
// columns 0 to 8; column 8 red in every row; the stored row height.
void ApplySawnGridStyle(Grid& grid, const SettingsStore& settings);

}  // namespace csb
