/*
 * Records a grid's non-empty cell texts in row-major order, then compares a grid against them cell
 * by cell to tell whether anything changed.
 */
#include "pagekit/SavedTexts.h"

#include "grid/Grid.h"

namespace csb {

void SavedTexts::mark(const Grid& grid) {
    m_rows = grid.rowCount();
    m_columns = grid.columnCount();
    m_texts.clear();
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (const std::string& text = grid.text(r, c); !text.empty()) m_texts.push_back({r, c, text});
}

bool SavedTexts::differs(const Grid& grid) const {
    if (grid.rowCount() != m_rows || grid.columnCount() != m_columns) return true;
    static const std::string kEmpty;
    std::size_t next = 0;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            // Because mark stored the texts row-major, a single cursor walks them in step with the
            // loops. A cell with no stored entry must be empty to count as unchanged.
            const bool marked = next < m_texts.size() && m_texts[next].row == r && m_texts[next].column == c;
            const std::string& saved = marked ? m_texts[next++].text : kEmpty;
            if (grid.text(r, c) != saved) return true;
        }
    }
    return false;
}

}  // namespace csb
