#pragma once

// A grid as plain text for the command line: tab-separated values, one line
// per row, every row and column (hidden ones too).

#include <string>
#include <string_view>

#include "grid/Grid.h"

namespace csb {

// A cell text as one TSV field: tab, newline, carriage return and backslash
// become \t, \n, \r and \\, so every row stays one line.
std::string EscapeTsvField(std::string_view text);

// Every row of the grid as a line of its cell texts (UTF-8) joined by tabs,
// each line ending in '\n'. Cells covered by a merge (all but its master) are
// empty, as the grid shows them.
std::string GridAsTsv(const Grid& grid);

}  // namespace csb
