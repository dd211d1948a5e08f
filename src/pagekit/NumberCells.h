#pragma once

// Cells meant to hold a number whose text is not wholly one ("5o", "1,200",
// "abc", a space) are read by the rules as far as they go; the clerk is shown
// which ones and what was read. Each page's layout says which of its cells
// are number cells; the view draws the note.

#include <optional>
#include <string>
#include <string_view>

namespace csb {

class Grid;

// The note for a number cell's text: none for an empty cell or a text that
// is wholly a number, else what the rules read from it.
std::optional<std::string> OddNumberNote(std::string_view text);

// Writes a line's value as a list shows it (its whole part, or in precise
// mode the value itself) and gives the number that text reads as, which is
// what the totals add.
double WriteLineValue(Grid& grid, int row, int column, double value, bool precise);

}  // namespace csb
