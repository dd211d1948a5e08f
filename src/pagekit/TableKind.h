#pragma once

// Which of the program's documents a loaded table is. The log page and the
// sawn page both save ".Kv" files, and a report can be saved under any name,
// so the extension tells nothing: the column count and the header row do.

#include <span>

namespace csb {

class Grid;

enum class TableKind {
    LogList,    // a log list with its totals row
    SawnSheet,  // a sawn timber sheet
    Report,     // a receipt or transfer report
    Unknown,    // none of these (an old or foreign table): read as it comes
};

// True when the table has exactly `columns` columns and more than half of
// `headers` stand in row 0 from column 0 on. A clerk may retitle a column or
// two (every cell of a list can be edited); a list of another kind shares
// none of its headers.
bool HasHeaderRow(const Grid& table, int columns, std::span<const char* const> headers);

}  // namespace csb
