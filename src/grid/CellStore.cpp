/*
 * Stores a grid's cells sparsely: m_slots has one entry per flat position, 0 for an empty cell and
 * otherwise one more than a cell's index in a pool built from chunks of kChunkSize cells. allot
 * writes a cell, reusing a freed index before growing the pool. release resets a cell and puts its
 * index on m_free, and once every pooled cell is free the whole pool is dropped. Positions are row
 * times columns plus column, as reshape shows.
 */
#include "grid/CellStore.h"

#include <memory>
#include <utility>

namespace csb {

// Each occupied position is allotted afresh in position order, so the copy's pool holds only live
// cells and no free entries.
CellStore::CellStore(const CellStore& other) : m_slots(other.m_slots.size(), 0) {
    for (std::size_t position = 0; position < other.m_slots.size(); ++position)
        if (const Cell* cell = other.find(position)) allot(position, *cell);
}

CellStore& CellStore::operator=(const CellStore& other) {
    if (this != &other) {
        // If this copy throws, this store is left as it was.
        CellStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CellStore::CellStore(CellStore&& other) noexcept
    : m_slots(std::move(other.m_slots)),
      m_chunks(std::exchange(other.m_chunks, {})),
      m_poolSize(std::exchange(other.m_poolSize, 0)),
      m_free(std::move(other.m_free)) {
    // The source is left as an empty store of size zero with no pool.
    other.m_slots.clear();
    other.m_free.clear();
}

CellStore& CellStore::operator=(CellStore&& other) noexcept {
    if (this != &other) {
        dropPool();
        m_slots = std::move(other.m_slots);
        m_chunks = std::exchange(other.m_chunks, {});
        m_poolSize = std::exchange(other.m_poolSize, 0);
        m_free = std::move(other.m_free);
        other.m_slots.clear();
        other.m_free.clear();
    }
    return *this;
}

CellStore::~CellStore() { dropPool(); }

void CellStore::dropPool() {
    // Every index below m_poolSize holds a constructed cell, freed ones too, because release
    // builds a default cell in their place.
    for (std::uint32_t index = 0; index < m_poolSize; ++index) std::destroy_at(&pooled(index));
    for (Cell* chunk : m_chunks) ::operator delete(chunk);
    m_chunks.clear();
    m_free.clear();
    m_poolSize = 0;
}

Cell& CellStore::allot(std::size_t position, const Cell& blank) {
    std::uint32_t index;
    Cell* cell;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
        cell = &pooled(index);
        *cell = blank;
    } else {
        // The pool size is zero or a multiple of kChunkSize exactly when the last chunk is full,
        // so a new chunk is needed.
        if ((m_poolSize & (kChunkSize - 1)) == 0)
            m_chunks.push_back(static_cast<Cell*>(::operator new(sizeof(Cell) * kChunkSize)));
        index = m_poolSize;
        cell = std::construct_at(&pooled(index), blank);
        ++m_poolSize;
    }
    // The slot is the index plus one so that 0 keeps meaning an empty position: index 0 becomes
    // slot 1.
    m_slots[position] = index + 1;
    return *cell;
}

void CellStore::release(std::uint32_t slot) {
    const std::uint32_t index = slot - 1;
    // Destroyed and made anew, so that a long text gives its memory back.
    Cell& cell = pooled(index);
    std::destroy_at(&cell);
    std::construct_at(&cell);
    m_free.push_back(index);
    // Nothing written any more: the pool goes whole.
    if (m_free.size() == m_poolSize) dropPool();
}

void CellStore::clear(std::size_t position) {
    if (m_slots[position] == 0) return;
    release(m_slots[position]);
    m_slots[position] = 0;
}

void CellStore::releaseRange(std::size_t from, std::size_t to) {
    for (std::size_t position = from; position < to; ++position) clear(position);
}

void CellStore::resize(std::size_t count) {
    // Shrinking releases the dropped tail's pooled cells first, and growing adds empty positions.
    if (count < m_slots.size()) releaseRange(count, m_slots.size());
    m_slots.resize(count, 0);
}

void CellStore::insert(std::size_t position, std::size_t count) {
    m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(position), count, 0);
}

void CellStore::erase(std::size_t position, std::size_t count) {
    releaseRange(position, position + count);
    const auto first = m_slots.begin() + static_cast<std::ptrdiff_t>(position);
    m_slots.erase(first, first + static_cast<std::ptrdiff_t>(count));
}

void CellStore::reshape(std::size_t rows, std::size_t columns, std::size_t newRows, std::size_t newColumns) {
    std::vector<std::uint32_t> slots(newRows * newColumns, 0);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            // Row-major on both sides: going from 2x3 to 3x2, row 1 column 1 moves from position 4
            // to 3, while row 0 column 2 falls outside and is released.
            const std::uint32_t slot = m_slots[r * columns + c];
            if (slot == 0) continue;
            if (r < newRows && c < newColumns) {
                slots[r * newColumns + c] = slot;
            } else {
                m_slots[r * columns + c] = 0;
                release(slot);
            }
        }
    }
    m_slots = std::move(slots);
}

bool CellStore::sameCells(const Cell& blank, const CellStore& other, const Cell& otherBlank) const {
    if (m_slots.size() != other.m_slots.size()) return false;
    for (std::size_t position = 0; position < m_slots.size(); ++position) {
        const Cell* mine = find(position);
        const Cell* theirs = other.find(position);
        // An empty position stands for its own store's blank, so an empty slot equals a stored
        // cell that matches the other store's blank.
        if (!((mine ? *mine : blank) == (theirs ? *theirs : otherBlank))) return false;
    }
    return true;
}

}  // namespace csb
