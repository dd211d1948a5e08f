#include "pagekit/SavedTexts.h"

#include "grid/Grid.h"

namespace csb {

void SavedTexts::mark(const Grid& grid) {
    m_rows = grid.rowCount();
    m_columns = grid.columnCount();
    m_texts.clear();
    m_texts.reserve(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns));
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) m_texts.push_back(grid.text(r, c));
}

bool SavedTexts::differs(const Grid& grid) const {
    if (grid.rowCount() != m_rows || grid.columnCount() != m_columns) return true;
    std::size_t i = 0;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (grid.text(r, c) != m_texts[i++]) return true;
    return false;
}

}  // namespace csb
