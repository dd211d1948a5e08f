/*
 * Tracks changed rows as single rows below m_from plus an open tail from m_from on. add() keeps
 * the singles below the tail and dedupes them as they pile up; take() turns them into sorted runs
 * clipped at the row count and clears the record.
 */
#include "grid/ChangedRows.h"

#include <algorithm>

namespace csb {

void ChangedRows::add(int first, int last) {
    first = std::max(first, 0);
    if (first >= m_from) return;
    if (last < 0) {
        m_from = first;
        return;
    }
    // Rows from m_from on are already covered by the tail.
    last = std::min(last, m_from - 1);
    for (int row = first; row <= last; ++row) m_rows.push_back(row);
    // Rows written again and again between two takes stay counted once.
    if (m_rows.size() >= 4096 && m_rows.size() >= 2 * m_compacted) compact();
}

void ChangedRows::compact() {
    std::sort(m_rows.begin(), m_rows.end());
    m_rows.erase(std::unique(m_rows.begin(), m_rows.end()), m_rows.end());
    std::erase_if(m_rows, [this](int row) { return row >= m_from; });
    m_compacted = m_rows.size();
}

std::vector<std::pair<int, int>> ChangedRows::take(int rows) {
    compact();
    std::vector<std::pair<int, int>> runs;
    for (int row : m_rows) {
        if (row >= rows) break;
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    // Singles 2 and 3 with m_from 4 and rows 10 give the single run (2, 9).
    if (m_from < rows) {
        if (!runs.empty() && runs.back().second + 1 >= m_from)
            runs.back().second = rows - 1;
        else
            runs.emplace_back(m_from, rows - 1);
    }
    clear();
    return runs;
}

}  // namespace csb
