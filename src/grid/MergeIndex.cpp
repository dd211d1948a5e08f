#include "grid/MergeIndex.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace csb {

namespace {

// Lists this short are walked: quicker than any index, and what every page
// of the program has.
constexpr std::size_t kWalkedMerges = 16;

bool Sensible(const MergeRange& m) { return m.top <= m.bottom && m.left <= m.right; }

// The stretches of columns that a node's ranges cover, each with the first
// of those ranges (lowest position in the list) that covers it, appended to
// `out` left to right. `merges` holds positions in ascending order.
void AddStretches(const std::vector<MergeRange>& ranges, const std::vector<std::int32_t>& merges,
                  std::vector<MergeIndex::Stretch>& out) {
    // Every range opens at its left column and closes after its right one;
    // between two such edges the open range listed first owns the columns.
    // Ranges are named by their place in `merges`, so the smallest open one
    // is the first; closed ones leave the heap when they reach its top.
    struct Edge {
        std::int64_t column;
        std::int32_t local;
        bool opens;
    };
    std::vector<Edge> edges;
    edges.reserve(2 * merges.size());
    for (std::size_t k = 0; k < merges.size(); ++k) {
        const MergeRange& m = ranges[static_cast<std::size_t>(merges[k])];
        edges.push_back({m.left, static_cast<std::int32_t>(k), true});
        edges.push_back({static_cast<std::int64_t>(m.right) + 1, static_cast<std::int32_t>(k), false});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.column < b.column; });
    std::priority_queue<std::int32_t, std::vector<std::int32_t>, std::greater<>> open;
    std::vector<bool> closed(merges.size(), false);
    const std::size_t first = out.size();
    for (std::size_t e = 0; e < edges.size();) {
        const std::int64_t at = edges[e].column;
        for (; e < edges.size() && edges[e].column == at; ++e) {
            if (edges[e].opens)
                open.push(edges[e].local);
            else
                closed[static_cast<std::size_t>(edges[e].local)] = true;
        }
        while (!open.empty() && closed[static_cast<std::size_t>(open.top())]) open.pop();
        // The last edge closes a range, so something open has an edge after it.
        if (open.empty()) continue;
        const auto from = static_cast<std::int32_t>(at);
        const auto to = static_cast<std::int32_t>(edges[e].column - 1);
        const std::int32_t owner = merges[static_cast<std::size_t>(open.top())];
        if (out.size() > first && out.back().merge == owner && out.back().last + 1 == from)
            out.back().last = to;
        else
            out.push_back({from, to, owner});
    }
}

}  // namespace

void MergeIndex::build(const std::vector<MergeRange>& merges) const {
    m_built = true;
    m_lastRow = -1;
    m_lastFirst = 0;
    m_lastLast = -1;
    m_cuts.clear();
    m_nodeStart.clear();
    m_stretches.clear();
    m_leaves = 0;
    if (merges.size() <= kWalkedMerges) return;

    for (const MergeRange& m : merges) {
        if (!Sensible(m)) continue;
        m_cuts.push_back(m.top);
        m_cuts.push_back(static_cast<std::int64_t>(m.bottom) + 1);
    }
    std::sort(m_cuts.begin(), m_cuts.end());
    m_cuts.erase(std::unique(m_cuts.begin(), m_cuts.end()), m_cuts.end());
    if (m_cuts.size() < 2) return;
    const std::size_t bands = m_cuts.size() - 1;
    m_leaves = 1;
    while (m_leaves < bands) m_leaves *= 2;

    // Each range goes to the nodes that together make up its bands.
    const auto band = [this](std::int64_t row) {
        return static_cast<std::uint32_t>(std::lower_bound(m_cuts.begin(), m_cuts.end(), row) -
                                          m_cuts.begin());
    };
    std::vector<std::pair<std::uint32_t, std::int32_t>> placed;  // node, range
    for (std::size_t i = 0; i < merges.size(); ++i) {
        const MergeRange& m = merges[i];
        if (!Sensible(m)) continue;
        std::uint32_t lo = band(m.top) + m_leaves;
        std::uint32_t hi = band(static_cast<std::int64_t>(m.bottom) + 1) + m_leaves;
        for (; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1) placed.emplace_back(lo++, static_cast<std::int32_t>(i));
            if (hi & 1) placed.emplace_back(--hi, static_cast<std::int32_t>(i));
        }
    }
    // Stable: within a node the ranges stay in list order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    m_nodeStart.assign(2 * static_cast<std::size_t>(m_leaves) + 1, 0);
    std::vector<std::int32_t> nodeMerges;
    std::size_t p = 0;
    for (std::uint32_t node = 1; node < 2 * m_leaves; ++node) {
        m_nodeStart[node] = static_cast<std::uint32_t>(m_stretches.size());
        nodeMerges.clear();
        for (; p < placed.size() && placed[p].first == node; ++p) nodeMerges.push_back(placed[p].second);
        if (nodeMerges.empty()) continue;
        AddStretches(merges, nodeMerges, m_stretches);
    }
    m_nodeStart[2 * m_leaves] = static_cast<std::uint32_t>(m_stretches.size());
}

int MergeIndex::find(const std::vector<MergeRange>& merges, int row, int column) const {
    if (merges.size() <= kWalkedMerges) {
        for (std::size_t i = 0; i < merges.size(); ++i)
            if (merges[i].contains(row, column)) return static_cast<int>(i);
        return -1;
    }
    if (!m_built) build(merges);
    if (m_cuts.size() < 2 || row < m_cuts.front() || row >= m_cuts.back()) return -1;
    // Views and printouts ask cell after cell along a row: the answer of the
    // last question holds for a stretch of columns.
    if (row == m_lastRow && column >= m_lastFirst && column <= m_lastLast) return m_lastAnswer;
    const auto band =
        static_cast<std::uint32_t>(std::upper_bound(m_cuts.begin(), m_cuts.end(), row) - m_cuts.begin()) - 1;
    int best = -1;
    // The columns around `column` for which every node answers the same.
    int from = std::numeric_limits<int>::min(), to = std::numeric_limits<int>::max();
    for (std::uint32_t node = band + m_leaves; node >= 1; node /= 2) {
        const Stretch* first = m_stretches.data() + m_nodeStart[node];
        const Stretch* last = m_stretches.data() + m_nodeStart[node + 1];
        if (first == last) continue;
        const Stretch* next = std::upper_bound(
            first, last, column, [](int c, const Stretch& stretch) { return c < stretch.first; });
        if (next != last) to = std::min(to, next->first - 1);
        if (next == first) continue;
        const Stretch* s = next - 1;
        if (column <= s->last) {
            from = std::max(from, s->first);
            to = std::min(to, s->last);
            if (best < 0 || s->merge < best) best = s->merge;
        } else {
            from = std::max(from, s->last + 1);
        }
    }
    m_lastRow = row;
    m_lastFirst = from;
    m_lastLast = to;
    m_lastAnswer = best;
    return best;
}

}  // namespace csb
