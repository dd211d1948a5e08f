/*
 * Turns a grid into tab-separated text: GridAsTsv walks every row and column, and EscapeTsvField
 * rewrites each cell text so its tabs and line breaks cannot split a row.
 */
#include "tables/TableText.h"

namespace csb {

std::string EscapeTsvField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += ch;
        }
    }
    return out;
}

std::string GridAsTsv(const Grid& grid) {
    std::string out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (c > 0) out += '\t';
            // A covered cell adds only its separator, so each line still has columnCount fields:
            // three columns with the middle one covered give "a", an empty field and "c".
            if (!grid.isCovered(r, c)) out += EscapeTsvField(grid.text(r, c));
        }
        out += '\n';
    }
    return out;
}

}  // namespace csb
