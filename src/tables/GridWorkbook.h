#pragma once

// A grid as a spreadsheet workbook: what the pages' "导出到Execl" writes.

#include <string>

namespace csb {

class Grid;

// The narrowest column the workbook gets, in the sheet's width unit.
inline constexpr double kMinimumSheetColumnWidth = 10;

// Writes the grid into the first sheet of a new workbook saved as `path`
// (UTF-8): grid cell (r, c) becomes sheet cell (r, c), a text in the text
// format; rows top to bottom, each left to right, all of them (header, lines,
// totals). A column of width 0 is left out and its sheet column stays empty;
// a cell covered by a merge is written empty, as the grid shows it.
// Each written column is as wide as its texts need, with its fraction
// dropped, and at least kMinimumSheetColumnWidth. Nothing else of the grid
// (fonts, colours, merges, its own widths) is carried over. On false the
// target is untouched and `reason` says why.
bool SaveGridAsWorkbook(const Grid& grid, const std::string& path, std::string* reason = nullptr);

// The width a column gets for texts that need `fitted`.
double SheetColumnWidth(double fitted);

}  // namespace csb
