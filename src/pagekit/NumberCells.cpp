/*
 * Turns number-cell texts into notes for the clerk, and writes list values so that the totals add
 * the very number each cell shows.
 */
#include "pagekit/NumberCells.h"

#include "base/Numbers.h"
#include "grid/Grid.h"
#include "pagekit/texts.h"

namespace csb {

std::optional<std::string> OddNumberNote(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const NumberReading reading = ReadNumber(text);
    if (reading.whole) return std::nullopt;
    return std::string(text::kOddNumberRead) + ToText(reading.value) + text::kOddNumberEnd;
}

double WriteLineValue(Grid& grid, int row, int column, double value, bool precise) {
    if (precise) {
        grid.setNumber(row, column, value);
        // Reads the cell back, so the result is whatever the grid's written text means rather than
        // the unformatted input.
        return ToNumber(grid.text(row, column));
    }
    const long long whole = WholePart(value);
    grid.setInteger(row, column, whole);
    return static_cast<double>(whole);  // exactly the number its digits read as
}

}  // namespace csb
