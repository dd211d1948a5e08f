/*
 * Recognises a table's kind by its column count and by how many of the expected headers stand in
 * row 0.
 */
#include "pagekit/TableKind.h"

#include "grid/Grid.h"

namespace csb {

bool HasHeaderRow(const Grid& table, int columns, std::span<const char* const> headers) {
    if (table.columnCount() != columns || table.rowCount() < 1 || headers.empty()) return false;
    int matching = 0;
    for (int column = 0; column < static_cast<int>(headers.size()) && column < columns; ++column)
        if (table.text(0, column) == headers[static_cast<std::size_t>(column)]) ++matching;
    // A strict majority is needed: 3 of 5 headers, and also 3 of 4.
    return 2 * matching > static_cast<int>(headers.size());
}

}  // namespace csb
