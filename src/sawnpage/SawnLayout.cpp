/*
 * Gives SawnGrid its fixed look and stored style. LayoutSawnGrid writes the headers, column
 * widths, hidden column and the last row's merges and totals texts. The style functions read the
 * stored font and row height from the settings and apply them to a range of rows, and
 * ApplySawnGridStyle is simply that range taken as the whole sheet.
 */
#include "sawnpage/SawnLayout.h"

#include <algorithm>

#include "grid/Grid.h"
#include "pagekit/SettingsStore.h"
#include "pagekit/StyleSettings.h"
#include "pagekit/TableKind.h"
#include "pagekit/texts.h"
#include "sawnpage/texts.h"

namespace csb {

bool IsSawnNumberCell(const Grid& sheet, int row, int column) {
    // Header and totals rows and the remark column are excluded: with five rows, only rows 1 to 3,
    // columns 0 to 7, qualify.
    return row >= 1 && row <= sheet.rowCount() - 2 && column >= sawncol::kLength && column <= sawncol::kValue;
}

bool IsSawnSheet(const Grid& table) { return HasHeaderRow(table, kSawnColumns, sawntext::kHeaders); }

void LayoutSawnGrid(Grid& grid) {
    grid.setColumnWidth(kSawnColumns - 1, 0);
    for (int column = 0; column < static_cast<int>(sawntext::kHeaders.size()); ++column)
        grid.setText(0, column, sawntext::kHeaders[column]);
    grid.markFixedCells();
    grid.setColumnWidth(5, 106);
    grid.setColumnWidth(6, 100);
    grid.setColumnWidth(7, 128);
    grid.setColumnWidth(8, 136);
    // The totals cells follow the current last row, so the row count must be set before layout.
    const int totals = grid.rowCount() - 1;
    grid.merge(totals, 1, totals, 2);
    grid.merge(totals, 3, totals, 4);
    for (const auto& cell : sawntext::kTotalsInitial) grid.setText(totals, cell.column, cell.text);
}

void ApplySawnGridStyle(Grid& grid, const SettingsStore& settings) {
    ApplySawnStyleToRows(grid, ReadSawnStyle(settings), 0, grid.rowCount());
}

StoredStyle ReadSawnStyle(const SettingsStore& settings) {
    return ReadStoredStyle(settings, key::kSawnFontSize, key::kSawnFace, key::kSawnRowHeight);
}

void ApplySawnStyleToRows(Grid& grid, const StoredStyle& style, int first, int last) {
    // The font stops at row 18: with rows 17 to 25, fonts reach rows 17 and 18, while colour and
    // height reach all nine.
    if (first <= kSawnStyledLastRow)
        ApplyStyleFont(grid, first, 0, std::min(last, kSawnStyledLastRow), kSawnStoredWidthColumns - 1,
                       style);
    ColourSawnRemarks(grid, first, last);
    ApplyStyleRowHeight(grid, first, last, style);
}

void ColourSawnRemarks(Grid& grid, int first, int last) {
    grid.setTextColor(first, sawncol::kRemark, last, sawncol::kRemark, Rgb(255, 0, 0));
}

}  // namespace csb
