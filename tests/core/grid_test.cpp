#include "grid/Grid.h"

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace csb {
namespace {

struct Pos {
    int row;
    int column;
    bool operator==(const Pos&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pos& p) {
    return os << "(" << p.row << "," << p.column << ")";
}

Pos current(const Grid& g) { return {g.currentRow(), g.currentColumn()}; }

// The shape of the sawn sheet: a header row, a hidden last column and a totals
// row with columns 1-2 and 3-4 merged.
class SheetGrid : public ::testing::Test {
protected:
    SheetGrid() : grid(5, 10, 1, 0, 30, 60) {
        grid.setColumnWidth(9, 0);
        grid.merge(4, 1, 4, 2);
        grid.merge(4, 3, 4, 4);
        probe = grid.onCurrentCellChanged.connect([this] {
            ++fires;
            seen.push_back(current(grid));
        });
    }

    Grid grid;
    Connection probe;
    int fires = 0;
    std::vector<Pos> seen;  // the current cell as the handler saw it
};

TEST_F(SheetGrid, CurrentCellEventFiresOnlyWhenTheCellChanges) {
    struct Move {
        Pos to;
        Pos expected;  // {-1, -1}: no current cell
        int fires;
    };
    const Move moves[] = {
        {{2, 1}, {2, 1}, 1},    {{2, 1}, {2, 1}, 0},  // same cell
        {{5, 0}, {-1, -1}, 0},                        // row == rowCount clears silently
        {{2, 1}, {2, 1}, 1},                          // so the next move fires even to the old cell
        {{0, 3}, {1, 3}, 1},                          // fixed row -> first scrollable row
        {{4, 2}, {4, 1}, 1},                          // covered -> master
        {{4, 1}, {4, 1}, 0},    {{4, 4}, {4, 3}, 1}, {{2, 10}, {-1, -1}, 0},  // column == columnCount
        {{-1, 0}, {-1, -1}, 0},
    };
    for (const Move& m : moves) {
        fires = 0;
        seen.clear();
        grid.setCurrentCell(m.to.row, m.to.column);
        EXPECT_EQ(current(grid), m.expected) << "move to " << m.to;
        EXPECT_EQ(fires, m.fires) << "move to " << m.to;
        // The handler already sees the new cell.
        if (m.fires == 1) {
            EXPECT_EQ(seen.front(), m.expected);
        }
    }
}

TEST_F(SheetGrid, HandlerMayMoveTheCursorAgain) {
    probe.disconnect();
    grid.onCurrentCellChanged.connect([this] {
        seen.push_back(current(grid));
        if (current(grid) == Pos{2, 2}) {
            grid.appendRow();
            grid.setCurrentCell(3, 5);
        }
    });
    grid.setCurrentCell(2, 2);
    EXPECT_EQ(current(grid), (Pos{3, 5}));
    EXPECT_EQ(seen, (std::vector<Pos>{{2, 2}, {3, 5}}));
    EXPECT_EQ(grid.rowCount(), 6);
}

TEST_F(SheetGrid, ListenersRunInOrderAndMayDisconnectThemselvesOrConnectOthers) {
    // The probe of the fixture runs first, then these, in the order they came.
    std::vector<std::string> calls;
    Connection once;
    once = grid.onCurrentCellChanged.connect([&, one = std::string("a capture long enough for the heap")] {
        once.disconnect();
        // Connected while the event runs: called from the next move on.
        grid.onCurrentCellChanged.connect([&] { calls.push_back("late"); });
        // The capture is used after the disconnection, so it must still be alive.
        calls.push_back(one.substr(0, 4));
    });
    grid.onCurrentCellChanged.connect([&] { calls.push_back("second"); });

    grid.setCurrentCell(1, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a ca", "second"}));
    grid.setCurrentCell(1, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a ca", "second", "second", "late"}));
    EXPECT_EQ(fires, 2);
    EXPECT_FALSE(once.connected());

    // A scoped connection ends with its scope.
    {
        ScopedConnection scoped = grid.onCurrentCellChanged.connect([&] { calls.push_back("scoped"); });
        grid.setCurrentCell(1, 3);
    }
    grid.setCurrentCell(1, 4);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "scoped"), 1);
    EXPECT_EQ(fires, 4);
}

TEST_F(SheetGrid, AGridOfOnlyFixedRowsHasNoCurrentCell) {
    grid.setFixedRows(5);
    grid.setCurrentCell(2, 2);
    EXPECT_FALSE(grid.hasCurrentCell());
    EXPECT_EQ(fires, 0);
}

TEST_F(SheetGrid, MovingAwayKeepsTheTypedText) {
    grid.setCurrentCell(1, 0);
    ASSERT_TRUE(grid.beginEdit("4"));
    grid.setEditText("4.5");
    grid.setCurrentCell(1, 1);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(grid.text(1, 0), "4.5");

    ASSERT_TRUE(grid.beginEdit());
    EXPECT_EQ(grid.editText(), "");
    grid.setEditText("20");
    grid.clearCurrentCell();
    EXPECT_FALSE(grid.isEditing());
    EXPECT_FALSE(grid.hasCurrentCell());
    EXPECT_EQ(grid.text(1, 1), "20");

    // Cancelling leaves the cell as it was.
    grid.setCurrentCell(1, 1);
    ASSERT_TRUE(grid.beginEdit());
    EXPECT_EQ(grid.editText(), "20");
    grid.setEditText("x");
    grid.endEdit(false);
    EXPECT_EQ(grid.text(1, 1), "20");
}

TEST_F(SheetGrid, EditingIsRefusedWhereNotAllowed) {
    EXPECT_FALSE(grid.beginEdit()) << "no current cell";

    grid.setReadOnly(2, 0, 2, 0, true);
    grid.setCurrentCell(2, 0);
    EXPECT_FALSE(grid.beginEdit("1"));
    EXPECT_FALSE(grid.isEditing());

    grid.setCurrentCell(2, 1);
    grid.setEditingAllowed(false);
    EXPECT_FALSE(grid.beginEdit());
    grid.setEditingAllowed(true);
    EXPECT_TRUE(grid.beginEdit());
}

TEST_F(SheetGrid, AnEditWhoseCellVanishesIsDropped) {
    grid.setCurrentCell(3, 2);
    ASSERT_TRUE(grid.beginEdit("typed"));
    grid.setRowCount(3);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_FALSE(grid.hasCurrentCell());
    grid.setRowCount(5);
    EXPECT_EQ(grid.text(3, 2), "");
    EXPECT_EQ(fires, 1);

    grid.setCurrentCell(2, 2);
    ASSERT_TRUE(grid.beginEdit("typed"));
    grid.deleteRow(2);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_FALSE(grid.hasCurrentCell());
    EXPECT_EQ(grid.text(2, 2), "");
}

TEST_F(SheetGrid, EnterMovesAsTheGridSays) {
    struct Case {
        EnterKey behaviour;
        Pos from;  // {-1, -1}: no current cell
        Pos to;
        bool moved;
    };
    const Case cases[] = {
        {EnterKey::NextColumn, {1, 0}, {1, 1}, true},
        {EnterKey::NextColumn, {1, 8}, {1, 9}, true},  // the hidden column is a stop
        {EnterKey::NextColumn, {1, 9}, {2, 0}, true},
        {EnterKey::NextColumn, {4, 0}, {4, 1}, true},
        {EnterKey::NextColumn, {4, 1}, {4, 3}, true},  // a merge is passed as a whole
        {EnterKey::NextColumn, {4, 3}, {4, 5}, true},
        {EnterKey::NextColumn, {4, 9}, {4, 9}, false},  // the very end
        {EnterKey::NextColumn, {-1, -1}, {1, 0}, true},
        {EnterKey::NextRow, {1, 2}, {2, 2}, true},
        {EnterKey::NextRow, {3, 2}, {4, 1}, true},  // into a covered cell: its master
        {EnterKey::NextRow, {4, 0}, {1, 1}, true},
        {EnterKey::NextRow, {4, 1}, {1, 3}, true},  // past the merge's right edge
        {EnterKey::NextRow, {4, 9}, {4, 9}, false},
        {EnterKey::None, {2, 2}, {2, 2}, false},
        {EnterKey::Default, {2, 2}, {2, 2}, false},
        {EnterKey::None, {-1, -1}, {-1, -1}, false},
    };
    for (const Case& c : cases) {
        grid.setEnterKey(c.behaviour);
        grid.setCurrentCell(c.from.row < 0 ? grid.rowCount() : c.from.row, c.from.column);
        fires = 0;
        EXPECT_EQ(grid.pressKey(vk::Return), c.moved) << static_cast<int>(c.behaviour) << " from " << c.from;
        EXPECT_EQ(current(grid), c.to) << static_cast<int>(c.behaviour) << " from " << c.from;
        EXPECT_EQ(fires, c.moved ? 1 : 0);
    }
}

TEST_F(SheetGrid, NavigationKeysStayInsideTheScrollableCells) {
    struct Case {
        int key;
        Pos from;
        Pos to;
    };
    const Case cases[] = {
        {vk::Right, {2, 8}, {2, 9}},  {vk::Right, {2, 9}, {2, 9}},
        {vk::Right, {4, 1}, {4, 3}},  {vk::Left, {4, 3}, {4, 1}},
        {vk::Left, {2, 0}, {2, 0}},   {vk::Up, {1, 4}, {1, 4}},  // never into the header row
        {vk::Up, {2, 4}, {1, 4}},     {vk::Down, {3, 2}, {4, 1}},
        {vk::Down, {4, 5}, {4, 5}},  // the last row stays, it does not clear
        {vk::Home, {2, 6}, {2, 0}},   {vk::End, {2, 6}, {2, 9}},
        {vk::Prior, {3, 6}, {1, 6}},  {vk::Next, {2, 6}, {4, 6}},
        {vk::Tab, {2, 9}, {3, 0}},    {vk::Tab, {4, 9}, {4, 9}},
        {vk::Escape, {2, 2}, {2, 2}},
    };
    for (const Case& c : cases) {
        grid.setCurrentCell(c.from.row, c.from.column);
        ASSERT_EQ(current(grid), c.from);
        EXPECT_EQ(grid.pressKey(c.key), !(c.from == c.to)) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(current(grid), c.to) << "key " << c.key << " from " << c.from;
    }

    grid.clearCurrentCell();
    EXPECT_TRUE(grid.pressKey(vk::Down));
    EXPECT_EQ(current(grid), (Pos{1, 0}));
}

TEST_F(SheetGrid, AKeyTheKeyDownHandlerConsumesDoesNotMove) {
    // The first listener to consume a key stops it: the ones after it and
    // the grid's own handling never see it.
    std::vector<int> keys, laterKeys;
    grid.onKeyDown.connect([&](int key) {
        keys.push_back(key);
        return key == vk::Return;
    });
    grid.onKeyDown.connect([&](int key) {
        laterKeys.push_back(key);
        return false;
    });
    grid.setEnterKey(EnterKey::NextColumn);
    grid.setCurrentCell(1, 0);
    EXPECT_FALSE(grid.pressKey(vk::Return));
    EXPECT_EQ(current(grid), (Pos{1, 0}));
    EXPECT_TRUE(grid.pressKey(vk::Tab));
    EXPECT_EQ(current(grid), (Pos{1, 1}));
    EXPECT_EQ(keys, (std::vector<int>{vk::Return, vk::Tab}));
    EXPECT_EQ(laterKeys, (std::vector<int>{vk::Tab}));
}

TEST_F(SheetGrid, AKeyPressClosesTheEditBeforeTheHandlerRuns) {
    std::vector<std::string> seenTexts;
    grid.onKeyDown.connect([&](int) {
        seenTexts.push_back(grid.text(1, 6));
        return false;
    });
    grid.setEnterKey(EnterKey::NextColumn);
    grid.setCurrentCell(1, 6);
    ASSERT_TRUE(grid.beginEdit("1350"));
    EXPECT_TRUE(grid.pressKey(vk::Return));
    EXPECT_EQ(current(grid), (Pos{1, 7}));

    grid.setCurrentCell(1, 6);
    ASSERT_TRUE(grid.beginEdit("9"));
    EXPECT_FALSE(grid.pressKey(vk::Escape));
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(seenTexts, (std::vector<std::string>{"1350", "1350"}));
}

TEST(Grid, RangeOperationsAreClippedToTheGrid) {
    Grid grid(4, 3);
    int changes = 0;
    grid.onChanged.connect([&] { ++changes; });

    grid.setFontBold(-5, -5, grid.rowCount(), grid.columnCount(), true);
    EXPECT_EQ(changes, 1);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(grid.cell(r, c).font->weight, 700);
    }

    grid.setFontSize(1, 1, 99, 99, 14);
    EXPECT_EQ(grid.cell(3, 2).font->height, -14);
    EXPECT_EQ(grid.cell(0, 0).font->height, -12);
    EXPECT_EQ(grid.cell(1, 0).font->height, -12);

    changes = 0;
    grid.setFontName(4, 0, 9, 9, "黑体");  // starts below the grid
    grid.setFontName(2, 1, 1, 2, "黑体");  // upside down
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(grid.cell(3, 0).font->faceName, "宋体");

    grid.setAlignment(0, 0, 0, 3, fmt::Right);
    EXPECT_EQ(grid.cell(0, 2).format, fmt::RightAligned);
    grid.setCentered(0, 0, 0, 0);
    EXPECT_EQ(grid.cell(0, 0).format, fmt::Centered);

    grid.cellRef(2, 2).state = state::Fixed;
    grid.setReadOnly(2, 2, 2, 2, true);
    EXPECT_EQ(grid.cell(2, 2).state, state::Fixed | state::ReadOnly);
    grid.setReadOnly(0, 0, 4, 3, false);
    EXPECT_EQ(grid.cell(2, 2).state, state::Fixed);

    // Out-of-range cells read as empty and ignore writes.
    grid.setText(4, 0, "x");
    grid.setText(0, -1, "x");
    EXPECT_EQ(grid.text(4, 0), "");
    EXPECT_EQ(grid.cell(-1, 0), Cell{});

    // An inner rectangle: its cells, written before or not, and none beside
    // it; the update is told each cell's own column.
    Grid inner(4, 5);
    inner.setText(1, 2, "7");
    std::vector<int> columns;
    inner.updateCells(1, 1, 2, 3, [&columns](Cell& cell, int column) {
        cell.background = Rgb(1, 2, 3);
        columns.push_back(column);
    });
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            const bool inside = r >= 1 && r <= 2 && c >= 1 && c <= 3;
            EXPECT_EQ(inner.cell(r, c).background == Rgb(1, 2, 3), inside) << r << "," << c;
        }
    }
    EXPECT_EQ(inner.text(1, 2), "7");
}

// Cells share their font records: a change to some cells, in this grid or a
// copy of it, must reach those cells only.
TEST(Grid, AFontChangeReachesOnlyTheCellsItIsFor) {
    Grid grid(3, 3);
    grid.setFontSize(0, 0, 2, 2, 14);
    grid.setFontBold(1, 1, 1, 1, true);
    grid.setFontItalic(0, 0, 0, 2, true);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(grid.cell(r, c).font->height, -14) << r << ", " << c;
            EXPECT_EQ(grid.cell(r, c).font->bold(), r == 1 && c == 1) << r << ", " << c;
            EXPECT_EQ(grid.cell(r, c).font->italic, r == 0 ? 1 : 0) << r << ", " << c;
        }
    }
    Grid copy(grid);
    copy.cellRef(2, 2).font.edit().faceName = "黑体";
    copy.setFontUnderline(2, 0, 2, 1, true);
    EXPECT_EQ(copy.cell(2, 2).font->faceName, "黑体");
    EXPECT_EQ(copy.cell(2, 1).font->faceName, "宋体");
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid.cell(2, c).font->faceName, "宋体") << c;
        EXPECT_EQ(grid.cell(2, c).font->underline, 0) << c;
        EXPECT_EQ(copy.cell(2, c).font->underline, c < 2 ? 1 : 0) << c;
    }
    // Equal fonts are equal cells, whether or not they share a record.
    grid.setFontItalic(0, 0, 0, 2, false);
    EXPECT_EQ(grid.cell(0, 0), grid.cell(2, 0));
}

TEST(Grid, ClearedCellsAreLikeNewOnes) {
    Grid grid(3, 3);
    LogFont font;
    font.faceName = "黑体";
    font.height = -14;
    grid.setDefaultFont(font);
    grid.setColumnCount(4);
    EXPECT_EQ(grid.cell(0, 3).font, font) << "new cells take the default font";

    grid.setText(1, 1, "7");
    grid.setBackgroundColor(1, 1, 1, 1, Rgb(192, 192, 192));
    grid.clearTexts(1, 1, 1, 1);
    EXPECT_EQ(grid.text(1, 1), "");
    EXPECT_EQ(grid.cell(1, 1).background, Rgb(192, 192, 192));
    grid.clearCells(0, 0, 3, 4);
    EXPECT_EQ(grid.cell(1, 1), grid.cell(0, 3));
    EXPECT_EQ(grid.cell(1, 1).font, font);

    grid.setNumber(0, 0, 0.0123);
    grid.setInteger(0, 1, 3000000000LL);
    EXPECT_EQ(grid.text(0, 0), "0.0123");
    EXPECT_EQ(grid.text(0, 1), "3000000000");
}

TEST(Grid, ResizingKeepsCellsInPlace) {
    Grid grid(3, 3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) grid.setText(r, c, std::to_string(r * 10 + c));
    }
    grid.merge(0, 0, 1, 1);
    grid.merge(2, 1, 2, 2);
    grid.setColumnCount(5);
    EXPECT_EQ(grid.text(2, 2), "22");
    EXPECT_EQ(grid.text(2, 4), "");
    EXPECT_EQ(grid.columnWidth(4), 100);
    grid.setColumnCount(2);
    EXPECT_EQ(grid.text(1, 1), "11");
    EXPECT_EQ(grid.text(2, 0), "20");
    // Only the merge that still fits entirely survives.
    ASSERT_EQ(grid.merges().size(), 1u);
    EXPECT_EQ(grid.merges()[0], (MergeRange{0, 0, 0, 0, 1, 1}));
    grid.setRowCount(1);
    EXPECT_TRUE(grid.merges().empty());
    EXPECT_EQ(grid.text(0, 1), "1");
}

TEST(Grid, MergeReplacesOverlapsAndIgnoresSingleCells) {
    Grid grid(5, 5);
    grid.merge(1, 1, 2, 2);
    grid.merge(0, 4, 0, 4);
    EXPECT_EQ(grid.merges().size(), 1u);
    grid.merge(2, 2, 9, 9);  // clipped to (2,2)-(4,4), overlapping the first
    ASSERT_EQ(grid.merges().size(), 1u);
    EXPECT_EQ(grid.merges()[0], (MergeRange{2, 2, 2, 2, 4, 4}));
    EXPECT_TRUE(grid.isCovered(4, 4));
    EXPECT_FALSE(grid.isCovered(2, 2));
    EXPECT_EQ(grid.mergeAt(1, 1), nullptr);
}

TEST_F(SheetGrid, InsertedAndDeletedRowsCarryMergesAndTheCursor) {
    using Merges = std::vector<MergeRange>;
    grid.merge(1, 5, 2, 5);  // spans rows 1-2
    grid.setText(4, 0, "合计");
    grid.setCurrentCell(3, 7);
    fires = 0;

    grid.insertRow(2);  // inside the tall merge, above the cursor and the totals
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.rowHeight(2), 30);
    EXPECT_EQ(grid.text(5, 0), "合计");
    EXPECT_EQ(grid.text(4, 0), "");
    EXPECT_EQ(current(grid), (Pos{4, 7}));
    EXPECT_EQ(grid.merges(), (Merges{{5, 1, 5, 1, 5, 2}, {5, 3, 5, 3, 5, 4}, {1, 5, 1, 5, 3, 5}}));

    grid.insertRow(grid.rowCount());  // appends
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.merges()[0], (MergeRange{5, 1, 5, 1, 5, 2}));

    grid.deleteRow(1);  // the tall merge loses its top row, everything below moves up
    EXPECT_EQ(current(grid), (Pos{3, 7}));
    EXPECT_EQ(grid.merges(), (Merges{{4, 1, 4, 1, 4, 2}, {4, 3, 4, 3, 4, 4}, {1, 5, 1, 5, 2, 5}}));

    grid.deleteRow(4);  // the totals row: its merges go with it
    EXPECT_EQ(grid.merges(), (Merges{{1, 5, 1, 5, 2, 5}}));
    grid.deleteRow(2);  // the tall merge is down to one cell: no merge left
    EXPECT_TRUE(grid.merges().empty());
    EXPECT_EQ(current(grid), (Pos{2, 7}));

    grid.deleteRow(2);  // the cursor's row
    EXPECT_FALSE(grid.hasCurrentCell());
    EXPECT_EQ(fires, 0) << "structural changes move the cursor silently";

    grid.insertRow(-1);
    grid.insertRow(99);
    grid.deleteRow(99);
    EXPECT_EQ(grid.rowCount(), 3);
}

TEST(Grid, SizeRules) {
    Grid grid(2, 2);
    struct Case {
        void (Grid::*set)(int, int);
        int value;
        int expected;
    };
    const Case cases[] = {
        {&Grid::setRowHeight, 0, 0},        {&Grid::setRowHeight, -5, 0},
        {&Grid::setRowHeight, 3, 3},        {&Grid::setRowHeightChecked, 0, 6},
        {&Grid::setRowHeightChecked, 5, 6}, {&Grid::setRowHeightChecked, 40, 40},
        {&Grid::setColumnWidth, 0, 0},      {&Grid::setColumnWidthChecked, 2, 6},
    };
    for (const Case& c : cases) {
        (grid.*c.set)(1, c.value);
        const bool row = c.set == &Grid::setRowHeight || c.set == &Grid::setRowHeightChecked;
        EXPECT_EQ(row ? grid.rowHeight(1) : grid.columnWidth(1), c.expected) << c.value;
    }

    grid.setAllRowHeights(0);
    EXPECT_EQ(grid.rowHeight(0), 6);
    EXPECT_EQ(grid.rowHeight(1), 6);
    grid.setDefaultRowHeight(1);
    grid.setDefaultColumnWidth(-3);
    EXPECT_EQ(grid.defaultRowHeight(), 6);
    EXPECT_EQ(grid.defaultColumnWidth(), 6);

    grid.setRowHeight(2, 50);
    grid.setColumnWidth(-1, 50);
    EXPECT_EQ(grid.rowHeight(2), 0);
    EXPECT_EQ(grid.columnWidth(-1), 0);
}

TEST_F(SheetGrid, CopiesCarryContentButNotHandlersOrCursor) {
    grid.setText(2, 3, "1.5");
    grid.setCurrentCell(2, 3);
    grid.beginEdit("9");

    Grid copy(grid);
    EXPECT_TRUE(copy.sameContent(grid));
    EXPECT_FALSE(copy.hasCurrentCell());
    EXPECT_FALSE(copy.isEditing());
    EXPECT_FALSE(copy.onCurrentCellChanged.connected());

    copy.setFontItalic(0, 0, 0, 0, true);
    EXPECT_FALSE(copy.sameContent(grid));

    Grid other(2, 2);
    int changes = 0;
    other.onChanged.connect([&] { ++changes; });
    other.onCurrentCellChanged.connect([&] { ++changes; });
    other.setCurrentCell(1, 1);
    changes = 0;
    other.assignContent(copy);
    EXPECT_TRUE(other.sameContent(copy));
    EXPECT_FALSE(other.hasCurrentCell());
    EXPECT_EQ(changes, 1);
    other.setCurrentCell(2, 2);
    EXPECT_EQ(changes, 3) << "handlers kept: a view refresh and the move";

    // Taking the content over leaves the same grid as copying it.
    Grid taken(2, 2);
    taken.onCurrentCellChanged.connect([&] { ++changes; });
    Grid source(copy);
    taken.assignContent(std::move(source));
    EXPECT_TRUE(taken.sameContent(copy));
    EXPECT_EQ(source.rowCount(), 0);
    taken.setCurrentCell(2, 2);
    EXPECT_EQ(changes, 4) << "handlers kept by the move too";
}

// What mergeAt answers by its definition: the first range of the list that
// contains the cell.
const MergeRange* FirstContaining(const Grid& g, int row, int column) {
    for (const MergeRange& m : g.merges())
        if (m.contains(row, column)) return &m;
    return nullptr;
}

void ExpectLookupsAgree(const Grid& g, const std::string& when) {
    for (int r = -1; r <= g.rowCount(); ++r)
        for (int c = -1; c <= g.columnCount(); ++c)
            ASSERT_EQ(g.mergeAt(r, c), FirstContaining(g, r, c)) << when << " at " << Pos{r, c};
}

// Lists long enough to be indexed, with ranges of every shape, overlapping
// ones as a file may carry them among them; the index follows every change.
TEST(Grid, MergeLookupsAgreeWithTheListInOrder) {
    std::mt19937 random(17);
    const auto draw = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    for (int merges : {3, 40, 400}) {
        Grid g(30, 20);
        for (int i = 0; i < merges; ++i) {
            const int top = draw(30), left = draw(20);
            const int bottom = std::min(29, top + draw(i % 7 == 0 ? 30 : 3));
            const int right = std::min(19, left + draw(i % 5 == 0 ? 20 : 3));
            g.mergesRef().push_back({top, left, top, left, bottom, right});
        }
        const std::string shape = std::to_string(merges) + " ranges";
        ExpectLookupsAgree(g, shape);
        g.insertRow(5);
        g.deleteRow(20);
        ExpectLookupsAgree(g, shape + ", rows inserted and deleted");
        g.merge(2, 2, 4, 8);
        g.setColumnCount(15);
        g.setRowCount(25);
        ExpectLookupsAgree(g, shape + ", merged and shrunk");
        const Grid copy(g);
        ExpectLookupsAgree(copy, shape + ", copied");
        g.unmergeAll();
        EXPECT_EQ(g.mergeAt(3, 3), nullptr);
    }
}

// A cell that was never written holds nothing, yet reads and behaves as a
// cell of the grid's default look.
TEST(Grid, CellsNeverWrittenReadAsBlankCells) {
    Grid g(1414, 1414, 1, 0);
    EXPECT_EQ(g.cell(1413, 1413), Cell{});
    LogFont font;
    font.faceName = "黑体";
    Grid small(2, 2);
    small.setDefaultFont(font);
    EXPECT_EQ(small.cell(1, 1).font->faceName, "宋体") << "cells there keep the font they were made with";
    small.setColumnCount(3);
    EXPECT_EQ(small.cell(1, 2).font->faceName, "黑体");

    // Written cells keep their address while others are written.
    Cell& first = g.cellRef(0, 0);
    first.text = "first";
    for (int r = 1; r < 1414; r += 3) g.setText(r, r, "x");
    EXPECT_EQ(&first, &g.cellRef(0, 0));
    EXPECT_EQ(g.text(0, 0), "first");

    // A cell written back to blank is the same content as one never written.
    Grid a(3, 3), b(3, 3);
    a.setText(1, 1, "x");
    a.setText(1, 1, "");
    a.setFontBold(2, 2, 2, 2, false);
    EXPECT_TRUE(a.sameContent(b));
    b.setText(0, 0, "y");
    EXPECT_FALSE(a.sameContent(b));
    a.clearCells(0, 0, 2, 2);
    b.clearCells(0, 0, 2, 2);
    EXPECT_TRUE(a.sameContent(b));
    EXPECT_TRUE(Grid(a).sameContent(b));
}

}  // namespace
}  // namespace csb
