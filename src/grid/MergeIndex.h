#pragma once

// Finds the merged range that covers a cell without walking every range. A
// printout or a text dump asks this for every cell, and a file may carry
// hundreds of thousands of ranges: a walk per cell would make reading such a
// file quadratic.
//
// The answer is the first range, in the order of the list, that contains the
// cell (ranges read from a file may overlap). The index is built from the
// list at the first question after a change and kept until the owner says the
// list changed again; a build takes O(n log n) time and space for n ranges,
// a question O(log n).

#include <cstdint>
#include <vector>

#include "grid/Cell.h"

namespace csb {

class MergeIndex {
public:
    // The position in `merges` of the first range that contains the cell, or
    // -1. `merges` must be the list the index was last invalidated for.
    int find(const std::vector<MergeRange>& merges, int row, int column) const;
    // The list changed (or was handed out to be changed).
    void invalidate() { m_built = false; }

    // A stretch of columns [first, last] and the range that owns it there.
    struct Stretch {
        std::int32_t first, last, merge;
    };

private:
    void build(const std::vector<MergeRange>& merges) const;

    // The rows are cut into bands at every range's top and below its bottom;
    // within a band every row meets the same ranges. A segment tree over the
    // bands holds each range at the O(log n) nodes that make up its bands;
    // each node lists, for the columns, which of its ranges comes first.
    mutable bool m_built = false;
    mutable std::vector<std::int64_t> m_cuts;        // band b: rows [cuts[b], cuts[b + 1])
    mutable std::uint32_t m_leaves = 0;              // a power of two, at least the band count
    mutable std::vector<std::uint32_t> m_nodeStart;  // node k: stretches [start[k], start[k + 1])
    mutable std::vector<Stretch> m_stretches;
    // The last answer, and the columns of its row for which it holds.
    mutable int m_lastRow = -1;
    mutable int m_lastFirst = 0, m_lastLast = -1;
    mutable int m_lastAnswer = -1;
};

}  // namespace csb
