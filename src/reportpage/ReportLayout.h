#pragma once

// The look of the report sheet (ReportGrid), applied at start-up and by the
// report page's clear command.

namespace csb {

class Grid;
class SettingsStore;

inline constexpr int kReportColumns = 8;
// Columns of ReportGrid whose widths the settings remember (not the hidden 7).
inline constexpr int kReportStoredWidthColumns = 7;

// ReportGrid: row 0 holds the headers, then one row per file, a blank row
// and the totals row. The hidden column 7 keeps the report's title in its
// header.
namespace reportcol {
inline constexpr int kName = 0, kPieces = 1, kVolume = 2, kValue = 3, kFee = 4, kNet = 5, kRemark = 6,
                     kTitle = 7;
}

// A table with the report's eight columns and the header row of either
// report (a report file, whatever its name).
bool IsReport(const Grid& table);

// Widths (0: 213, 1 and 6: 80, 7: hidden), the receipt headers (fixed
// cells), the red remarks column, the stored font, bold and centred
// everywhere, the stored row height and, when asked, the stored column
// widths.
void ApplyReportLayout(Grid& grid, const SettingsStore& settings, bool withStoredWidths);

}  // namespace csb
