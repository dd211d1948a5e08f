/*
 * Recognises a saved report by its header row and gives the report sheet its look. That look is
 * built from fixed widths, the receipt headers as fixed cells, a red remarks column, the stored
 * font and row height, and optionally the stored column widths.
 */
#include "reportpage/ReportLayout.h"

#include "grid/Grid.h"
#include "pagekit/SettingsStore.h"
#include "pagekit/StoredWidths.h"
#include "pagekit/StyleSettings.h"
#include "pagekit/TableKind.h"
#include "pagekit/texts.h"
#include "reportpage/texts.h"

namespace csb {

bool IsReport(const Grid& table) {
    // The remarks header carries the title of a saved report: the others tell.
    return HasHeaderRow(table, kReportColumns, reporttext::kReceiptHeaders) ||
           HasHeaderRow(table, kReportColumns, reporttext::kTransferHeaders);
}

void ApplyReportLayout(Grid& grid, const SettingsStore& settings, bool withStoredWidths) {
    grid.setColumnWidth(0, 213);
    grid.setColumnWidth(1, 80);
    grid.setColumnWidth(6, 80);
    // Width 0 hides the last column, which holds the report's title.
    grid.setColumnWidth(kReportColumns - 1, 0);
    // The receipt headers are written whichever report last filled the sheet.
    for (int column = 0; column < static_cast<int>(reporttext::kReceiptHeaders.size()); ++column)
        grid.setText(0, column, reporttext::kReceiptHeaders[column]);
    grid.markFixedCells();
    const int rows = grid.rowCount();
    const int columns = grid.columnCount();
    // The red covers the remarks column from the header row down.
    grid.setTextColor(0, reportcol::kRemark, rows, reportcol::kRemark, Rgb(255, 0, 0));
    const StoredStyle style =
        ReadStoredStyle(settings, key::kReportFontSize, key::kReportFace, key::kReportRowHeight);
    ApplyStyleFont(grid, 0, 0, rows, columns, style);
    ApplyStyleRowHeight(grid, 0, rows, style);
    // Stored widths come after the fixed ones and override them for columns 0 to 6; column 7 is
    // outside the stored count and stays hidden.
    if (withStoredWidths)
        ApplyStoredWidths(grid, settings, key::kReportWidthPrefix, kReportStoredWidthColumns);
}

}  // namespace csb
