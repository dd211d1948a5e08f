#pragma once

// The paper layout of a grid: which rows go on which page and where every
// band, row and column stands, in the units of the device that prints (a
// printer, a PDF file, the preview). Pages carry a header band with the
// print title, a gap, the grid's fixed header rows, as many whole rows as
// fit, and a footer band with the page number and the date. Hidden columns
// and rows take no room; a table wider than the printable area is scaled
// down to its width, keeping its proportions.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "grid/Grid.h"

namespace csb {

// The margins of PrintSettings::margins, in the order the table file stores
// them; tenths of a millimetre, 0 to 999.
namespace margin {
inline constexpr int HeaderBand = 0;
inline constexpr int FooterBand = 1;
inline constexpr int Left = 2;
inline constexpr int Right = 3;
inline constexpr int Top = 4;
inline constexpr int Bottom = 5;
inline constexpr int Gap = 6;
inline constexpr int Largest = 999;
}  // namespace margin

// The margins a new grid has and "默认值" of the margins dialog gives.
inline constexpr std::array<std::int32_t, 7> kDefaultMargins{60, 60, 40, 40, 20, 20, 20};

// The resolution grid sizes and font heights are drawn at on screen.
inline constexpr int kScreenDpi = 96;

// What a print job adds around a grid that the grid itself does not keep:
// these live only while the program runs.
struct PrintOptions {
    // Where the page number and the date stand: 0 none, 1 left, 2 centre, 3 right.
    int pageNumberPosition = 2;
    int datePosition = 3;
    // Whether printing from the preview first shows the system print dialog.
    bool askForPrinter = true;
    // The grid's print font, in which the page number and the date are drawn
    // (always bold).
    LogFont footerFont;
};

struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

// Today on this computer's calendar.
CalendarDate Today();

// "第 %d 页 / 共 %d 页" and "%d-%d-%d" (no leading zeros).
std::string PageNumberText(int page, int pageCount);
std::string DateText(const CalendarDate& date);

// The area of the paper a device paints on, in its units, and its resolution.
struct PaperSpec {
    int width = 0;
    int height = 0;
    int dpiX = kScreenDpi;
    int dpiY = kScreenDpi;
};

struct DeviceRect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const DeviceRect&) const = default;
};

// One grid row on a page; top counts from the paper's top edge.
struct PageRow {
    int row = 0;
    int top = 0;
    int height = 0;
    bool operator==(const PageRow&) const = default;
};

struct PrintPage {
    std::vector<PageRow> rows;  // the fixed rows first, then the rows of this page
};

// A cell to draw on a page: the cell whose text and look it shows (a
// merge's master) and the rectangle it fills.
struct PlacedCell {
    int row = 0;
    int column = 0;
    DeviceRect rect;
    bool fixed = false;  // in a fixed row or column: drawn as a header cell
};

struct PrintLayout {
    // Device units per screen pixel of the grid, across and down (the
    // device's resolution over the screen's, times the fit-to-width factor).
    double scaleX = 1;
    double scaleY = 1;
    DeviceRect printable;  // the paper less the four margins
    DeviceRect header;     // the title band at the top of the printable area
    DeviceRect table;      // from below the gap to the footer band
    DeviceRect footer;     // at the bottom of the printable area
    // Left edge of every column and the right edge of the last
    // (columnCount + 1 entries); a hidden column has no width.
    std::vector<int> columnLeft;
    // Device units per screen pixel for the title and the footer, which do
    // not shrink with a wide table.
    double bandScale = 1;
    // The title's font height in device units.
    int titlePixels = 0;
    std::vector<PrintPage> pages;  // at least one

    int pageCount() const { return static_cast<int>(pages.size()); }
    int tableWidth() const { return columnLeft.empty() ? 0 : columnLeft.back() - columnLeft.front(); }
};

PrintLayout LayOutPages(const Grid& grid, const PaperSpec& paper);

// The cells of one page in drawing order; merges come once, as one
// rectangle over their rows and columns on that page.
std::vector<PlacedCell> CellsOnPage(const Grid& grid, const PrintLayout& layout, int page);

// Tenths of a millimetre in device units at a resolution.
int TenthsOfMmToDevice(int tenths, int dpi);

// The print title, as the grid's print facility takes it: a size outside 1
// to 100 becomes 20, an alignment outside 1 to 3 becomes 2, an empty face
// "黑体". A size above 20 makes the header band room for the title:
// size × 254 ÷ layoutDpi + 60 tenths of a millimetre.
void SetPrintTitle(PrintSettings& print, std::string text, std::string face, int size, bool bold,
                   int alignment, int layoutDpi = kScreenDpi);

// The title settings as they are drawn: out-of-range values read from a file
// fall back as SetPrintTitle would set them.
int TitleSize(const PrintSettings& print);
int TitleAlignment(const PrintSettings& print);
std::string TitleFace(const PrintSettings& print);

}  // namespace csb
