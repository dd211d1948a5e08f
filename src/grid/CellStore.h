#pragma once

// The cells of a grid, stored only once something is written to them. Most
// cells of a table are empty: a file may declare a grid of two million cells
// and fill a handful, and a list styles a few rows of a wide sheet. An empty
// cell costs one 32-bit slot here; a written one a Cell in a pool, whose
// address stays put while other cells are added, so a reference to one stays
// good until that very cell is cleared or its row goes.
//
// Positions are row-major indexes, 0 to size() - 1; the grid that owns the
// store maps rows and columns onto them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "grid/Cell.h"

namespace csb {

class CellStore {
public:
    CellStore() = default;
    // A copy holds only the written cells, packed in position order.
    CellStore(const CellStore& other);
    CellStore& operator=(const CellStore& other);
    CellStore(CellStore&& other) noexcept;
    CellStore& operator=(CellStore&& other) noexcept;
    ~CellStore();

    std::size_t size() const { return m_slots.size(); }
    // How many cells hold a Cell of their own.
    std::size_t writtenCells() const { return m_poolSize - m_free.size(); }

    // The cell at a position, or nullptr while nothing was written there.
    const Cell* find(std::size_t position) const {
        const std::uint32_t slot = m_slots[position];
        return slot == 0 ? nullptr : &pooled(slot - 1);
    }
    Cell* find(std::size_t position) {
        const std::uint32_t slot = m_slots[position];
        return slot == 0 ? nullptr : &pooled(slot - 1);
    }
    // The cell at a position to write to; an empty one becomes `blank` first.
    Cell& write(std::size_t position, const Cell& blank) {
        if (m_slots[position] == 0) return allot(position, blank);
        return pooled(m_slots[position] - 1);
    }
    // Hands `update` the cell to write to at each position from `first` up
    // to `end`, with its offset from `first`. For a run of a row: the slots
    // are walked by pointer (making a cell never moves them), not looked up
    // again for each cell. `update` must not add or remove positions.
    template <typename Update>
    void writeRun(std::size_t first, std::size_t end, const Cell& blank, Update&& update) {
        const std::uint32_t* slotOf = m_slots.data();
        for (std::size_t position = first; position < end; ++position) {
            const std::uint32_t slot = slotOf[position];
            update(slot == 0 ? allot(position, blank) : pooled(slot - 1), position - first);
        }
    }
    // Makes a position empty again.
    void clear(std::size_t position);

    // Grows or shrinks to `count` positions: new ones are empty, the cells of
    // the cut ones are released.
    void resize(std::size_t count);
    // Inserts `count` empty positions before `position`.
    void insert(std::size_t position, std::size_t count);
    // Removes `count` positions from `position` on, releasing their cells.
    void erase(std::size_t position, std::size_t count);
    // Re-lays the positions of a rows x columns grid out for newRows x
    // newColumns: cells in both keep their row and column, the others go.
    void reshape(std::size_t rows, std::size_t columns, std::size_t newRows, std::size_t newColumns);

    // Whether every position reads the same (an empty position reads as
    // `blank`, the other store's as `otherBlank`).
    bool sameCells(const Cell& blank, const CellStore& other, const Cell& otherBlank) const;

private:
    static constexpr unsigned kChunkBits = 6;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    Cell& pooled(std::uint32_t index) const {
        return m_chunks[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    // Destroys the pool's cells and gives its memory back.
    void dropPool();
    Cell& allot(std::size_t position, const Cell& blank);
    void release(std::uint32_t slot);
    void releaseRange(std::size_t from, std::size_t to);

    // Per position: 0 for an empty cell, else 1 + the index of its Cell.
    std::vector<std::uint32_t> m_slots;
    // Raw room for kChunkSize cells each: a pool cell is made (copied from the
    // blank) when it is first handed out, not when its chunk is allocated,
    // and every cell below m_poolSize is a live object.
    std::vector<Cell*> m_chunks;
    std::uint32_t m_poolSize = 0;       // pool cells handed out, in use or free
    std::vector<std::uint32_t> m_free;  // pool cells no position uses
};

}  // namespace csb
