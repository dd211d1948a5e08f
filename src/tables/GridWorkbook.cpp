#include "tables/GridWorkbook.h"

#include <cmath>

#include "grid/Grid.h"
#include "tables/Workbook.h"

namespace csb {

double SheetColumnWidth(double fitted) {
    // A fit that is not wider than the minimum once its fraction is dropped
    // (10.6, say) gets the minimum exactly; a wider one keeps its fraction.
    return std::floor(fitted) > kMinimumSheetColumnWidth ? fitted : kMinimumSheetColumnWidth;
}

bool SaveGridAsWorkbook(const Grid& grid, const std::string& path, std::string* reason) {
    Workbook book(path);
    const int rows = grid.rowCount();
    const int columns = grid.columnCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (grid.columnWidth(c) == 0) continue;
            // A cell a merge covers shows nothing on screen; the merge itself
            // is not carried over, so its text would appear out of nowhere.
            static const std::string kNothing;
            const std::string& text = grid.isCovered(r, c) ? kNothing : grid.text(r, c);
            if (!book.setText(r, c, text, reason)) return false;
        }
    }
    if (rows > 0) {
        for (int c = 0; c < columns; ++c) {
            if (grid.columnWidth(c) == 0) continue;
            if (!book.setColumnWidth(c, SheetColumnWidth(book.fittedWidth(c)), reason)) return false;
        }
    }
    return book.save(reason);
}

}  // namespace csb
