#pragma once

// The rows of a grid that changed since a page last took them: what a page
// that keeps results per row has to compute or style again, so that the work
// of one recalculation follows what changed, not the length of the list.

#include <climits>
#include <utility>
#include <vector>

namespace csb {

class ChangedRows {
public:
    // Rows first to last changed; last < 0 means every row from first on.
    void add(int first, int last);
    void addAll() { add(0, -1); }
    bool empty() const { return m_from == INT_MAX && m_rows.empty(); }
    void clear() {
        m_rows.clear();
        m_compacted = 0;
        m_from = INT_MAX;
    }

    // The changed rows below `rows`, as runs of consecutive rows (first,
    // last) in ascending order; the record starts empty again.
    std::vector<std::pair<int, int>> take(int rows);

private:
    void compact();

    int m_from = INT_MAX;         // every row from here on changed
    std::vector<int> m_rows;      // single rows below m_from, in any order, maybe repeated
    std::size_t m_compacted = 0;  // m_rows.size() after the last compaction
};

}  // namespace csb
