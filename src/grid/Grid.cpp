/*
 * Keeps a table's content and cursor: cells live in a CellStore addressed by row-major positions,
 * beside per-row heights, per-column widths, merged ranges and the current cell with its open
 * edit. Most mutators change the store first, then report the touched rows through onRowsChanged
 * or rowsChanged and call changed(). Size changes go through resizeCells, which keeps store,
 * merges and cursor in step before callers set the height and width vectors. Every edit of
 * m_merges is followed by mergesChanged(), and mergeAt reads merges through m_mergeIndex.
 */
#include "grid/Grid.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/Numbers.h"

namespace csb {

// ---- construction and content -----------------------------------------------

namespace {

// What a new or reset cell holds: no text, default attributes, the grid's font.
Cell blankCell(const LogFont& font) {
    Cell cell;
    cell.font = SharedFont(font);
    return cell;
}

// Bounds are inclusive on both sides: columns 1-3 and 3-5 share column 3, so the ranges overlap
// whenever their rows meet too.
bool overlaps(const MergeRange& a, const MergeRange& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

Grid::Grid() = default;

// The defaults come first so the counts that follow fill new heights and widths with them; columns
// come before rows, so adding rows to the zero-row grid only grows the store's tail.
Grid::Grid(int rows, int columns, int fixedRows, int fixedColumns, int defaultRowHeight,
           int defaultColumnWidth) {
    setDefaultRowHeight(defaultRowHeight);
    setDefaultColumnWidth(defaultColumnWidth);
    setColumnCount(columns);
    setRowCount(rows);
    setFixedRows(fixedRows);
    setFixedColumns(fixedColumns);
}

// The enter-key behaviour is copied only here; assignment through assignContent keeps the target's
// own.
Grid::Grid(const Grid& other) : m_enterKey(other.m_enterKey) { assignContent(other); }

Grid& Grid::operator=(const Grid& other) {
    assignContent(other);
    return *this;
}

// Self-assignment skips the copy but still reports every row and resets the cursor below.
void Grid::assignContent(const Grid& other) {
    if (this != &other) {
        m_rowHeights = other.m_rowHeights;
        m_columnWidths = other.m_columnWidths;
        m_cells = other.m_cells;
        m_blank = other.m_blank;
        m_fixedRows = other.m_fixedRows;
        m_fixedColumns = other.m_fixedColumns;
        m_defaultRowHeight = other.m_defaultRowHeight;
        m_defaultColumnWidth = other.m_defaultColumnWidth;
        m_settings = other.m_settings;
        m_print = other.m_print;
        m_defaultFont = other.m_defaultFont;
        m_merges = other.m_merges;
        mergesChanged();
        m_columnEditors = other.m_columnEditors;
        m_rulesA = other.m_rulesA;
        m_rulesB = other.m_rulesB;
    }
    onRowsChanged(0, kToEnd);
    resetCursorAfterNewContent();
}

// Leaves other with no cells, heights, widths, merges, cursor or edit; its blank, fixed counts,
// settings and default sizes stay.
void Grid::assignContent(Grid&& other) {
    if (this != &other) {
        m_rowHeights = std::move(other.m_rowHeights);
        m_columnWidths = std::move(other.m_columnWidths);
        m_cells = std::move(other.m_cells);
        m_blank = other.m_blank;
        m_fixedRows = other.m_fixedRows;
        m_fixedColumns = other.m_fixedColumns;
        m_defaultRowHeight = other.m_defaultRowHeight;
        m_defaultColumnWidth = other.m_defaultColumnWidth;
        m_settings = other.m_settings;
        m_print = std::move(other.m_print);
        m_defaultFont = std::move(other.m_defaultFont);
        m_merges = std::move(other.m_merges);
        mergesChanged();
        other.mergesChanged();
        m_columnEditors = std::move(other.m_columnEditors);
        m_rulesA = std::move(other.m_rulesA);
        m_rulesB = std::move(other.m_rulesB);
        other.m_rowHeights.clear();
        other.m_columnWidths.clear();
        other.m_cells = CellStore();
        other.m_merges.clear();
        other.m_currentRow = other.m_currentColumn = -1;
        other.m_editing = false;
    }
    onRowsChanged(0, kToEnd);
    resetCursorAfterNewContent();
}

void Grid::resetCursorAfterNewContent() {
    // The other grid's cursor and edit belong to its view, not to the content.
    m_currentRow = -1;
    m_currentColumn = -1;
    m_editing = false;
    m_editText.clear();
    changed();
}

// Compares content only, not cursor, edit state or enter-key behaviour. Cells go through
// sameCells, so a never-written position equals a written one that matches the blank.
bool Grid::sameContent(const Grid& other) const {
    return m_rowHeights == other.m_rowHeights && m_columnWidths == other.m_columnWidths &&
           m_fixedRows == other.m_fixedRows && m_fixedColumns == other.m_fixedColumns &&
           m_defaultRowHeight == other.m_defaultRowHeight &&
           m_defaultColumnWidth == other.m_defaultColumnWidth && m_settings == other.m_settings &&
           m_print == other.m_print && m_defaultFont == other.m_defaultFont &&
           m_cells.sameCells(m_blank, other.m_cells, other.m_blank) && m_merges == other.m_merges &&
           m_columnEditors == other.m_columnEditors && m_rulesA == other.m_rulesA &&
           m_rulesB == other.m_rulesB;
}

void Grid::changed() { onChanged(); }

// ---- sizes --------------------------------------------------------------------

void Grid::resizeCells(int rows, int columns) {
    // Heights and widths are left to the callers. With the column count unchanged only rows from
    // min(rows, oldRows) on are reported, e.g. 10 to 12 rows reports rows 10 on; a new column
    // count reshapes every row, so all are reported.
    const int oldRows = rowCount();
    const int oldColumns = columnCount();
    const auto total = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    onRowsChanged(columns == oldColumns ? std::min(rows, oldRows) : 0, kToEnd);
    if (columns == oldColumns) {
        // Row-major storage: adding or dropping rows touches only the tail,
        // so appending rows one by one stays amortised O(columns).
        m_cells.resize(total);
    } else {
        m_cells.reshape(static_cast<std::size_t>(oldRows), static_cast<std::size_t>(oldColumns),
                        static_cast<std::size_t>(rows), static_cast<std::size_t>(columns));
    }

    // A merge reaching past the new edge is dropped whole, not clipped: rows 8-11 go when the grid
    // shrinks to 10 rows.
    std::erase_if(m_merges, [&](const MergeRange& m) { return m.bottom >= rows || m.right >= columns; });
    mergesChanged();

    if (m_currentRow >= rows || m_currentColumn >= columns) {
        // The edited cell is gone, so there is nowhere to keep its text.
        m_editing = false;
        m_editText.clear();
        m_currentRow = -1;
        m_currentColumn = -1;
    }
}

// Negative counts become zero; an unchanged count returns without reporting anything. Added rows
// get the default height.
void Grid::setRowCount(int rows) {
    rows = std::max(rows, 0);
    if (rows == rowCount()) return;
    resizeCells(rows, columnCount());
    m_rowHeights.resize(static_cast<std::size_t>(rows), m_defaultRowHeight);
    changed();
}

void Grid::setColumnCount(int columns) {
    columns = std::max(columns, 0);
    if (columns == columnCount()) return;
    resizeCells(rowCount(), columns);
    m_columnWidths.resize(static_cast<std::size_t>(columns), m_defaultColumnWidth);
    changed();
}

void Grid::setFixedRows(int rows) {
    m_fixedRows = std::max(rows, 0);
    changed();
}

void Grid::setFixedColumns(int columns) {
    m_fixedColumns = std::max(columns, 0);
    changed();
}

// Floored at kMinimumSize; rows already present keep their heights, only rows added later take
// this one.
void Grid::setDefaultRowHeight(int height) { m_defaultRowHeight = std::max(height, kMinimumSize); }

void Grid::setDefaultColumnWidth(int width) { m_defaultColumnWidth = std::max(width, kMinimumSize); }

int Grid::rowHeight(int row) const {
    if (row < 0 || row >= rowCount()) return 0;
    return m_rowHeights[static_cast<std::size_t>(row)];
}

int Grid::columnWidth(int column) const {
    if (column < 0 || column >= columnCount()) return 0;
    return m_columnWidths[static_cast<std::size_t>(column)];
}

// Clamped only at 0, while setRowHeightChecked floors at kMinimumSize. The row is reported as
// changed; setColumnWidth below reports no rows, only changed().
void Grid::setRowHeight(int row, int height) {
    if (row < 0 || row >= rowCount()) return;
    m_rowHeights[static_cast<std::size_t>(row)] = std::max(height, 0);
    onRowsChanged(row, row);
    changed();
}

void Grid::setColumnWidth(int column, int width) {
    if (column < 0 || column >= columnCount()) return;
    m_columnWidths[static_cast<std::size_t>(column)] = std::max(width, 0);
    changed();
}

void Grid::setRowHeightChecked(int row, int height) { setRowHeight(row, std::max(height, kMinimumSize)); }

void Grid::setColumnWidthChecked(int column, int width) {
    setColumnWidth(column, std::max(width, kMinimumSize));
}

void Grid::setAllRowHeights(int height) {
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), std::max(height, kMinimumSize));
    onRowsChanged(0, kToEnd);
    changed();
}

// The counts come from the vector sizes and resizeCells keeps cells that are in both shapes; each
// height and width is then floored at kMinimumSize and the vectors replace the old ones whole.
void Grid::setShapeChecked(std::vector<int> rowHeights, std::vector<int> columnWidths) {
    resizeCells(static_cast<int>(rowHeights.size()), static_cast<int>(columnWidths.size()));
    for (int& height : rowHeights) height = std::max(height, kMinimumSize);
    for (int& width : columnWidths) width = std::max(width, kMinimumSize);
    m_rowHeights = std::move(rowHeights);
    m_columnWidths = std::move(columnWidths);
    onRowsChanged(0, kToEnd);
    changed();
}

void Grid::appendRow() { insertRow(rowCount()); }

// Appending goes through resizeCells, which only grows the store's tail; an insertion inside
// shifts every later position by one row's worth of columns.
void Grid::insertRow(int row) {
    const int rows = rowCount();
    if (row < 0 || row > rows) return;
    if (row == rows)
        resizeCells(rows + 1, columnCount());
    else
        m_cells.insert(position(row, 0), static_cast<std::size_t>(columnCount()));
    m_rowHeights.insert(m_rowHeights.begin() + row, m_defaultRowHeight);

    // A merge below moves down; one the new row opens inside grows by it.
    for (MergeRange& m : m_merges) {
        // With a merge on rows 2-4, inserting at 3 makes it 2-5, while inserting at 2 moves it
        // whole to 3-5.
        if (m.top >= row) ++m.top;
        if (m.bottom >= row) ++m.bottom;
        if (m.masterRow >= row) ++m.masterRow;
    }
    mergesChanged();
    if (m_currentRow >= row) ++m_currentRow;
    onRowsChanged(row, kToEnd);
    changed();
}

void Grid::deleteRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    m_cells.erase(position(row, 0), static_cast<std::size_t>(columnCount()));
    m_rowHeights.erase(m_rowHeights.begin() + row);

    // A merge below moves up; one that held the row loses it. A master on the
    // deleted row passes to the row that takes its place.
    for (MergeRange& m : m_merges) {
        // With a merge on rows 2-4, deleting row 3 or row 2 both leave rows 2-3.
        if (m.top > row) --m.top;
        if (m.bottom >= row) --m.bottom;
        if (m.masterRow > row) --m.masterRow;
        // A master on a deleted bottom row would sit below the range: master row 4 with bottom 4
        // becomes 3 after row 4 goes.
        m.masterRow = std::min(m.masterRow, m.bottom);
    }
    // A merge reduced to one cell, or to none, merges nothing any more.
    std::erase_if(m_merges, [](const MergeRange& m) {
        // A one-row range spanning columns still merges; only a single cell or an emptied range is
        // dropped.
        return m.bottom < m.top || (m.bottom == m.top && m.right == m.left);
    });
    mergesChanged();

    if (m_currentRow == row) {
        // The edited cell was deleted with its row; its typed text goes with it.
        m_editing = false;
        m_editText.clear();
        m_currentRow = -1;
        m_currentColumn = -1;
    } else if (m_currentRow > row) {
        --m_currentRow;
    }
    onRowsChanged(row, kToEnd);
    changed();
}

// ---- cells --------------------------------------------------------------------

const std::string& Grid::text(int row, int column) const { return cell(row, column).text; }

// Invalid positions are ignored. The check keeps an empty text from making a Cell where none is
// stored and reports the row only on a real change; changed() fires either way.
void Grid::setText(int row, int column, std::string text) {
    if (!isValid(row, column)) return;
    Cell* stored = m_cells.find(position(row, column));
    // An empty text into a cell that holds nothing changes nothing, nor does
    // the text a cell already holds.
    if (stored != nullptr ? stored->text != text : !text.empty()) {
        m_cells.write(position(row, column), m_blank).text = std::move(text);
        rowsChanged(row, row);
    }
    changed();
}

void Grid::setNumber(int row, int column, double value) { setText(row, column, ToText(value)); }

void Grid::setInteger(int row, int column, long long value) { setText(row, column, ToText(value)); }

const Cell& Grid::OutsideCell() {
    static const Cell empty;
    return empty;
}

// Reset to Cell{} on every call, so a reference stays good only until the next call on the same
// thread, and writes from one call never show in the next.
Cell& Grid::ScratchCell() {
    // A caller broke the contract; writes go to a scratch cell rather than
    // past the end of the storage.
    static thread_local Cell scratch;
    scratch = Cell{};
    return scratch;
}

// Releases the stored Cell; the position then holds nothing, as if never written.
void Grid::resetCell(int row, int column) {
    if (!isValid(row, column)) return;
    m_cells.clear(position(row, column));
    rowsChanged(row, row);
    changed();
}

// With 3 positions and 1 written, writtenCells() is 1 < 3, so the loop gives the 2 empty ones a
// copy of the old blank; write() leaves written cells as they are. Only then does the blank take
// the new font.
void Grid::setDefaultFont(const LogFont& font) {
    if (font == m_defaultFont) return;
    // Cells keep the font they were made with: the ones that still hold
    // nothing are given the old one before the new blank takes over.
    if (m_cells.writtenCells() < m_cells.size())
        for (std::size_t p = 0; p < m_cells.size(); ++p) m_cells.write(p, m_blank);
    m_defaultFont = font;
    m_blank = blankCell(m_defaultFont);
}

// ---- range operations ---------------------------------------------------------

void Grid::clip(int& r1, int& c1, int& r2, int& c2) const {
    // Only clamps; an empty result, such as r2 = -1 on a grid with no rows, is left for the
    // caller's r1 > r2 check.
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    r2 = std::min(r2, rowCount() - 1);
    c2 = std::min(c2, columnCount() - 1);
}

void Grid::restyleFonts(int r1, int c1, int r2, int c2, std::function<void(LogFont&)> change) {
    FontRestyle restyle(std::move(change));
    forRange(r1, c1, r2, c2, [&restyle](Cell& c, int) { restyle(c.font); });
}

void Grid::setFontName(int r1, int c1, int r2, int c2, const std::string& face) {
    restyleFonts(r1, c1, r2, c2, [&](LogFont& f) { f.faceName = face; });
}

void Grid::setFontSize(int r1, int c1, int r2, int c2, int pixels) {
    restyleFonts(r1, c1, r2, c2, [&](LogFont& f) { f.height = -pixels; });
}

void Grid::setFontBold(int r1, int c1, int r2, int c2, bool bold) {
    restyleFonts(r1, c1, r2, c2, [&](LogFont& f) { f.weight = bold ? 700 : 400; });
}

void Grid::setFontItalic(int r1, int c1, int r2, int c2, bool italic) {
    restyleFonts(r1, c1, r2, c2, [&](LogFont& f) { f.italic = italic ? 1 : 0; });
}

void Grid::setFontUnderline(int r1, int c1, int r2, int c2, bool underline) {
    restyleFonts(r1, c1, r2, c2, [&](LogFont& f) { f.underline = underline ? 1 : 0; });
}

void Grid::setFontStrikeOut(int r1, int c1, int r2, int c2, bool strikeOut) {
    restyleFonts(r1, c1, r2, c2, [&](LogFont& f) { f.strikeOut = strikeOut ? 1 : 0; });
}

// A value with any bit outside HorizontalMask is taken as a full format and stored unchanged.
void Grid::setAlignment(int r1, int c1, int r2, int c2, std::uint32_t formatFlags) {
    // A bare horizontal value (fmt::Right) means the usual single-line,
    // vertically centred cell with that alignment.
    const std::uint32_t format =
        (formatFlags & ~fmt::HorizontalMask) == 0 ? (fmt::Default | formatFlags) : formatFlags;
    forRange(r1, c1, r2, c2, [&](Cell& c, int) { c.format = format; });
}

void Grid::setTextColor(int r1, int c1, int r2, int c2, Color color) {
    forRange(r1, c1, r2, c2, [&](Cell& c, int) { c.textColor = color; });
}

void Grid::setBackgroundColor(int r1, int c1, int r2, int c2, Color color) {
    forRange(r1, c1, r2, c2, [&](Cell& c, int) { c.background = color; });
}

// Sets or clears only the ReadOnly bit; the other state bits of each cell stay.
void Grid::setReadOnly(int r1, int c1, int r2, int c2, bool readOnly) {
    forRange(r1, c1, r2, c2, [&](Cell& c, int) {
        c.state = readOnly ? (c.state | state::ReadOnly) : (c.state & ~state::ReadOnly);
    });
}

// Cells in both fixed rows and fixed columns are visited twice, which |= leaves the same.
void Grid::markFixedCells() {
    const auto fix = [](Cell& c, int) { c.state |= state::Fixed; };
    if (m_fixedRows > 0) forRange(0, 0, m_fixedRows - 1, columnCount() - 1, fix);
    if (m_fixedColumns > 0) forRange(0, 0, rowCount() - 1, m_fixedColumns - 1, fix);
}

// Unlike clearCells, written cells keep their Cell and styling and empty ones stay empty; rows r1
// to r2 are reported even when nothing held text.
void Grid::clearTexts(int r1, int c1, int r2, int c2) {
    clip(r1, c1, r2, c2);
    if (r1 > r2 || c1 > c2) return;
    // Only cells that hold something have a text to clear.
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            if (Cell* stored = m_cells.find(position(r, c))) stored->text.clear();
    rowsChanged(r1, r2);
    changed();
}

void Grid::clearCells(int r1, int c1, int r2, int c2) {
    clip(r1, c1, r2, c2);
    if (r1 > r2 || c1 > c2) return;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) m_cells.clear(position(r, c));
    rowsChanged(r1, r2);
    changed();
}

// ---- merged ranges --------------------------------------------------------------

void Grid::merge(int r1, int c1, int r2, int c2) {
    // Single cells and empty ranges are rejected. Any existing merge sharing a cell is dropped
    // whole: rows 0-1 columns 0-1 goes when rows 1-3 columns 1-2 are merged, as both hold (1, 1).
    clip(r1, c1, r2, c2);
    if (r1 > r2 || c1 > c2 || (r1 == r2 && c1 == c2)) return;
    const MergeRange range{r1, c1, r1, c1, r2, c2};
    std::erase_if(m_merges, [&](const MergeRange& m) { return overlaps(m, range); });
    m_merges.push_back(range);
    mergesChanged();
    changed();
}

void Grid::unmergeAll() {
    m_merges.clear();
    mergesChanged();
}

// The pointer points into m_merges and is good only until the ranges next change.
const MergeRange* Grid::mergeAt(int row, int column) const {
    const int found = m_mergeIndex.find(m_merges, row, column);
    return found < 0 ? nullptr : &m_merges[static_cast<std::size_t>(found)];
}

// The master cell of a merge is not covered; every other cell of the range is.
bool Grid::isCovered(int row, int column) const {
    const MergeRange* m = mergeAt(row, column);
    return m != nullptr && !(m->masterRow == row && m->masterColumn == column);
}

// ---- current cell ---------------------------------------------------------------

int Grid::firstScrollableRow() const { return m_fixedRows; }
int Grid::firstScrollableColumn() const { return m_fixedColumns; }

// An open edit is committed first, so moving away keeps the typed text. A valid cell in the fixed
// area is pushed to the first scrollable one, e.g. row 0 with one fixed row becomes row 1, then
// checked again since that row may lie past the end.
void Grid::setCurrentCell(int row, int column) {
    if (m_editing) endEdit(true);

    const bool had = hasCurrentCell();
    if (isValid(row, column)) {
        row = std::max(row, firstScrollableRow());
        column = std::max(column, firstScrollableColumn());
    }
    if (!isValid(row, column)) {
        m_currentRow = -1;
        m_currentColumn = -1;
        if (had) changed();
        return;
    }
    if (const MergeRange* m = mergeAt(row, column)) {
        row = m->masterRow;
        column = m->masterColumn;
    }
    if (row == m_currentRow && column == m_currentColumn) return;

    m_currentRow = row;
    m_currentColumn = column;
    changed();
    // Last, and with nothing held across it: the handler may move the cursor
    // again, append rows or rebuild the grid.
    onCurrentCellChanged();
}

// Compares after the move, so a cursor moved again by the onCurrentCellChanged handler is judged
// by where it ends.
bool Grid::moveTo(int row, int column) {
    const int oldRow = m_currentRow;
    const int oldColumn = m_currentColumn;
    setCurrentCell(row, column);
    return m_currentRow != oldRow || m_currentColumn != oldColumn;
}

// ---- editing --------------------------------------------------------------------

bool Grid::canEditCurrent() const {
    return hasCurrentCell() && editingAllowed() && isValid(m_currentRow, m_currentColumn) &&
           !cell(m_currentRow, m_currentColumn).readOnly();
}

bool Grid::beginEdit() {
    if (!canEditCurrent()) return false;
    return beginEdit(text(m_currentRow, m_currentColumn));
}

bool Grid::beginEdit(std::string initialText) {
    if (!canEditCurrent()) return false;
    m_editText = std::move(initialText);
    m_editing = true;
    changed();
    return true;
}

// m_editing drops before the text is written, so listeners reached from setText or changed()
// already see the edit closed; the moved-from m_editText is cleared since a move leaves it
// unspecified.
void Grid::endEdit(bool keep) {
    if (!m_editing) return;
    m_editing = false;
    std::string typed = std::move(m_editText);
    m_editText.clear();
    if (keep) {
        setText(m_currentRow, m_currentColumn, std::move(typed));
    } else {
        changed();
    }
}

// ---- navigation -----------------------------------------------------------------

bool Grid::navigateEnter() {
    // Enter moves only for NextColumn or NextRow; any other setting returns false and leaves the
    // key unused.
    if (m_enterKey != EnterKey::NextColumn && m_enterKey != EnterKey::NextRow) return false;
    return advance(m_enterKey);
}

// With no current cell the first scrollable cell is taken. NextColumn from (2, 5) in a merge over
// columns 5-6 of an 8-column grid reaches (2, 7), and wraps from the last column to the next row;
// NextRow steps below the merge and wraps to the next column.
bool Grid::advance(EnterKey behaviour) {
    if (!hasCurrentCell()) return moveTo(firstScrollableRow(), firstScrollableColumn());

    // Step from the edges of the current cell, so that a merged range is
    // passed as a whole.
    const int row = m_currentRow;
    const int column = m_currentColumn;
    int bottom = row, right = column;
    if (const MergeRange* m = mergeAt(row, column)) {
        bottom = m->bottom;
        right = m->right;
    }
    if (behaviour == EnterKey::NextColumn) {
        if (right + 1 < columnCount()) return moveTo(row, right + 1);
        if (row + 1 < rowCount()) return moveTo(row + 1, firstScrollableColumn());
        return false;
    }
    if (bottom + 1 < rowCount()) return moveTo(bottom + 1, column);
    if (right + 1 < columnCount()) return moveTo(firstScrollableRow(), right + 1);
    return false;
}

// Tab always moves as NextColumn, whatever the enter-key setting. Keys outside the list return
// false before the cursor is touched.
bool Grid::navigateKey(int key, int pageRows) {
    if (key == vk::Return) return navigateEnter();
    if (key == vk::Tab) return advance(EnterKey::NextColumn);
    switch (key) {
    case vk::Left:
    case vk::Right:
    case vk::Up:
    case vk::Down:
    case vk::Home:
    case vk::End:
    case vk::Prior:
    case vk::Next: break;
    default: return false;
    }
    if (!hasCurrentCell()) return moveTo(firstScrollableRow(), firstScrollableColumn());

    int top = m_currentRow, left = m_currentColumn;
    int bottom = top, right = left;
    // Steps start from the merge's edges, so one key press passes a whole merged range.
    if (const MergeRange* m = mergeAt(top, left)) {
        top = m->top;
        left = m->left;
        bottom = m->bottom;
        right = m->right;
    }
    const int row = m_currentRow;
    const int column = m_currentColumn;
    const int lastRow = rowCount() - 1;
    const int lastColumn = columnCount() - 1;
    // Page steps are at least one row; Prior from row 3 with one fixed row and 5 page rows stops
    // at row 1.
    pageRows = std::max(pageRows, 1);
    switch (key) {
    case vk::Left: return left > firstScrollableColumn() && moveTo(row, left - 1);
    case vk::Right: return right < lastColumn && moveTo(row, right + 1);
    case vk::Up: return top > firstScrollableRow() && moveTo(top - 1, column);
    case vk::Down: return bottom < lastRow && moveTo(bottom + 1, column);
    case vk::Home: return moveTo(row, firstScrollableColumn());
    case vk::End: return moveTo(row, lastColumn);
    case vk::Prior: return moveTo(std::max(row - pageRows, firstScrollableRow()), column);
    default:  // vk::Next
        return moveTo(std::min(row + pageRows, lastRow), column);
    }
}

// ---- events ---------------------------------------------------------------------

bool Grid::pressKey(int key, int pageRows) {
    // A key that reaches the grid closes an open edit first, so that the
    // page's handler (Enter on a cell just typed) sees the typed text.
    if (m_editing) endEdit(key != vk::Escape);
    // A key that onKeyDown reports as handled is not used for navigation, and the call returns
    // false.
    if (onKeyDown(key)) return false;
    return navigateKey(key, pageRows);
}

void Grid::raiseGotFocus() { onGotFocus(); }

void Grid::raiseColumnWidthChanged() { onColumnWidthChanged(); }

}  // namespace csb
