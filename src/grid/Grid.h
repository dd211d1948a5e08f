#pragma once

// The table model every page works on. It holds the sizes, the settings, the
// cells with their attributes, the merged ranges, the current cell and the
// edit state; views draw it and forward input to it, pages read and write it.
// Everything a saved table file carries lives here, including data this
// program never sets itself, so that a file read and written back is the same.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "grid/Cell.h"
#include "grid/CellStore.h"
#include "grid/Event.h"
#include "grid/MergeIndex.h"

namespace csb {

// A column editing style as stored in files. The program never creates one;
// the fields are the raw on-disk bytes so they travel back unchanged.
struct ColumnEditor {
    std::int32_t column = 0;
    std::int32_t kind = 0;
    std::string textA;  // raw bytes, at most 8
    std::string textB;  // raw bytes, at most 12
    std::int32_t valueC = 0;
    std::int32_t valueD = 0;
    std::vector<std::string> items;  // raw bytes, at most 100 each
    bool operator==(const ColumnEditor&) const = default;
};

using RuleRecord = std::array<std::int32_t, 4>;

// The grid-wide settings a table file stores in its settings block.
struct GridSettings {
    Color gridLineColor = 0x808080;
    Color defaultBackground = 0xFFFFFF;
    Color defaultTextColor = 0x000000;
    Color frameColor = 0x000000;    // current-cell frame
    std::int32_t gridLineMode = 3;  // 0 none, 1 horizontal, 2 vertical, 3 both
    std::int32_t rowResizing = 1;
    std::int32_t columnResizing = 1;
    std::int32_t editing = 1;
    std::int32_t printerDialog = 1;
    std::int32_t selection = 0;
    std::int32_t printPreview = 1;
    std::int32_t alternateShading = 0;
    std::int32_t alternateDirection = 1;  // 1 by rows, else by columns
    Color alternateColor1 = 0xFFFFFF;
    Color alternateColor2 = 0xFFFFFF;
    bool operator==(const GridSettings&) const = default;
};

// Print title and margins; margins in tenths of a millimetre.
struct PrintSettings {
    std::string title;               // UTF-8; at most 255 GBK bytes on disk
    std::string titleFace = "黑体";  // UTF-8; at most 31 GBK bytes on disk
    std::int32_t titleSize = 20;
    std::int32_t titleBold = 1;
    std::int32_t titleAlignment = 2;  // 1 left, 2 centre, 3 right
    // header, footer, left, right, top, bottom, gap between title and table
    std::array<std::int32_t, 7> margins{60, 60, 40, 40, 20, 20, 20};
    bool operator==(const PrintSettings&) const = default;
};

// What Enter does when the grid handles it.
enum class EnterKey : int {
    None = 0,        // Enter does nothing
    NextColumn = 1,  // next column; from the last column to the first of the next row
    NextRow = 2,     // next row; from the last row to the next column
    Default = 3,     // the grid's default handling: no cursor move
};

// Virtual key codes, with the values the pages expect.
namespace vk {
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21;  // Page Up
inline constexpr int Next = 0x22;   // Page Down
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Delete = 0x2E;
inline constexpr int Add = 0x6B;       // numeric-pad plus
inline constexpr int Subtract = 0x6D;  // numeric-pad minus
inline constexpr int F2 = 0x71;
}  // namespace vk

class Grid {
public:
    // The smallest row height or column width the grid's own size rules
    // (loading a file, the height of all rows) allow.
    static constexpr int kMinimumSize = 6;

    Grid();
    Grid(int rows, int columns, int fixedRows = 0, int fixedColumns = 0, int defaultRowHeight = 30,
         int defaultColumnWidth = 100);

    // Plain data: copying a grid copies its content, not its event handlers.
    Grid(const Grid& other);
    Grid& operator=(const Grid& other);
    // Replaces every piece of content (sizes, settings, cells, merges, editors,
    // rules, print settings) with other's, keeping this grid's event handlers
    // and clearing the current cell and edit state. Fires only onChanged.
    void assignContent(const Grid& other);
    // The same, taking other's content over instead of copying it (other is
    // left empty): loading a file swaps in what it parsed this way.
    void assignContent(Grid&& other);
    bool sameContent(const Grid& other) const;

    // ---- sizes --------------------------------------------------------------
    int rowCount() const { return static_cast<int>(m_rowHeights.size()); }
    int columnCount() const { return static_cast<int>(m_columnWidths.size()); }
    int fixedRows() const { return m_fixedRows; }
    int fixedColumns() const { return m_fixedColumns; }
    int defaultRowHeight() const { return m_defaultRowHeight; }
    int defaultColumnWidth() const { return m_defaultColumnWidth; }

    // New rows and columns get the default height or width. Shrinking drops
    // cells and merges outside the grid; a current cell outside is cleared.
    void setRowCount(int rows);
    void setColumnCount(int columns);
    void setFixedRows(int rows);
    void setFixedColumns(int columns);
    void setDefaultRowHeight(int height);   // raised to the minimum
    void setDefaultColumnWidth(int width);  // raised to the minimum

    int rowHeight(int row) const;
    int columnWidth(int column) const;
    // The set operations take any value from 0 up (0 hides).
    void setRowHeight(int row, int height);
    void setColumnWidth(int column, int width);
    // The grid's own size rules: below the minimum becomes the minimum.
    void setRowHeightChecked(int row, int height);
    void setColumnWidthChecked(int column, int width);
    void setAllRowHeights(int height);  // height of all rows, raised to the minimum
    // A new shape with every row's height and column's width at once, by the
    // grid's own size rules, as a file gives them: one change for all.
    void setShapeChecked(std::vector<int> rowHeights, std::vector<int> columnWidths);

    // Appends one empty row at the end (default height).
    void appendRow();
    // Inserts an empty row before `row` (row == rowCount appends); merges and
    // the current cell below move down with their rows.
    void insertRow(int row);
    // Deletes a row; merges that lie in it go, those below move up.
    void deleteRow(int row);

    // ---- settings -----------------------------------------------------------
    GridSettings& settings() { return m_settings; }
    const GridSettings& settings() const { return m_settings; }
    PrintSettings& printSettings() { return m_print; }
    const PrintSettings& printSettings() const { return m_print; }
    const LogFont& defaultFont() const { return m_defaultFont; }
    // The font of cells made from now on; the cells there are keep theirs.
    void setDefaultFont(const LogFont& font);
    bool editingAllowed() const { return m_settings.editing != 0; }
    void setEditingAllowed(bool allowed) { m_settings.editing = allowed ? 1 : 0; }
    EnterKey enterKey() const { return m_enterKey; }
    void setEnterKey(EnterKey behaviour) { m_enterKey = behaviour; }

    // ---- cells --------------------------------------------------------------
    bool isValid(int row, int column) const {
        return row >= 0 && column >= 0 && row < rowCount() && column < columnCount();
    }
    // Out-of-range reads give an empty text / a default cell.
    const std::string& text(int row, int column) const;
    void setText(int row, int column, std::string text);
    // Writing a number stores its ToText form.
    void setNumber(int row, int column, double value);
    void setInteger(int row, int column, long long value);
    // Read for every cell of a grid by saving, painting and printing: the
    // lookup is inline.
    const Cell& cell(int row, int column) const {
        if (!isValid(row, column)) return OutsideCell();
        const Cell* stored = m_cells.find(position(row, column));
        return stored != nullptr ? *stored : m_blank;
    }
    // The cell to write to; row and column must be valid.
    Cell& cellRef(int row, int column) {
        if (!isValid(row, column)) return ScratchCell();
        // The caller writes through the reference.
        rowsChanged(row, row);
        return m_cells.write(position(row, column), m_blank);
    }
    // A cell of a grid being filled before anything watches it (a file being
    // read): the row and column were checked already, and no change is raised.
    Cell& fillCell(int row, int column) { return m_cells.write(position(row, column), m_blank); }
    // Makes a cell plain again: empty text, default attributes.
    void resetCell(int row, int column);
    // How many cells were written to (the others read as the blank cell).
    std::size_t writtenCells() const { return m_cells.writtenCells(); }

    // ---- range operations, clipped to the grid ------------------------------
    // A last row or column beyond the grid is clipped to the last one, so
    // passing rowCount()/columnCount() reaches the end.
    void setFontName(int r1, int c1, int r2, int c2, const std::string& face);
    void setFontSize(int r1, int c1, int r2, int c2, int pixels);  // character height
    void setFontBold(int r1, int c1, int r2, int c2, bool bold);
    void setFontItalic(int r1, int c1, int r2, int c2, bool italic);
    void setFontUnderline(int r1, int c1, int r2, int c2, bool underline);
    void setFontStrikeOut(int r1, int c1, int r2, int c2, bool strikeOut);
    void setAlignment(int r1, int c1, int r2, int c2, std::uint32_t formatFlags);
    void setCentered(int r1, int c1, int r2, int c2) { setAlignment(r1, c1, r2, c2, fmt::Centered); }
    void setTextColor(int r1, int c1, int r2, int c2, Color color);
    void setBackgroundColor(int r1, int c1, int r2, int c2, Color color);
    void setReadOnly(int r1, int c1, int r2, int c2, bool readOnly);
    // Gives every cell of the fixed rows and columns the fixed (header)
    // state, which a saved file records for them.
    void markFixedCells();
    // Runs `update(cell, column)` on every cell of a range, each made
    // writable first: a style of several attributes set in one pass over the
    // cells. Inline: a list is restyled row by row as it is entered. The
    // update changes the cell it is given and nothing else of the grid.
    template <typename Update>
    void updateCells(int r1, int c1, int r2, int c2, Update&& update) {
        forRange(r1, c1, r2, c2, update);
    }
    // Empties the texts of a range (attributes stay).
    void clearTexts(int r1, int c1, int r2, int c2);
    // Resets cells of a range to plain (text and attributes).
    void clearCells(int r1, int c1, int r2, int c2);

    // ---- merged ranges ------------------------------------------------------
    // Merges a rectangle (clipped); the top-left cell becomes the master.
    // Overlapping earlier merges are removed first.
    void merge(int r1, int c1, int r2, int c2);
    void unmergeAll();
    const std::vector<MergeRange>& merges() const { return m_merges; }
    // For a reader that fills the list itself. Lookups index the list again
    // at the next call, so change it before asking mergeAt, not while.
    std::vector<MergeRange>& mergesRef() {
        m_mergeIndex.invalidate();
        return m_merges;
    }
    // The merge covering a cell (the first in the list, should a file hold
    // overlapping ones), or nullptr. Indexed: cheap for any number of merges.
    const MergeRange* mergeAt(int row, int column) const;
    // True for a cell covered by a merge but not its master.
    bool isCovered(int row, int column) const;

    // ---- data kept only for files -------------------------------------------
    std::vector<ColumnEditor>& columnEditors() { return m_columnEditors; }
    const std::vector<ColumnEditor>& columnEditors() const { return m_columnEditors; }
    std::vector<RuleRecord>& rulesA() { return m_rulesA; }
    const std::vector<RuleRecord>& rulesA() const { return m_rulesA; }
    std::vector<RuleRecord>& rulesB() { return m_rulesB; }
    const std::vector<RuleRecord>& rulesB() const { return m_rulesB; }

    // ---- current cell -------------------------------------------------------
    bool hasCurrentCell() const { return m_currentRow >= 0; }
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }
    // Moves the current cell. Any edit in progress ends first, keeping its text.
    // - a cell that does not exist (row == rowCount, say): no current cell, no event;
    // - a fixed row or column is moved out of to the first scrollable one;
    // - a covered cell of a merge moves to the merge's master;
    // - the same cell as now: nothing fires;
    // - otherwise the current cell changes and the event fires at once.
    void setCurrentCell(int row, int column);
    void clearCurrentCell() { setCurrentCell(rowCount(), 0); }

    // ---- editing ------------------------------------------------------------
    // Whether the current cell may be edited (grid allows it, cell not read-only).
    bool canEditCurrent() const;
    bool isEditing() const { return m_editing; }
    // Starts editing the current cell with its text (or the given text, when
    // typing replaces it). Refused (false) where editing is not allowed.
    bool beginEdit();
    bool beginEdit(std::string initialText);
    const std::string& editText() const { return m_editText; }
    void setEditText(std::string text) { m_editText = std::move(text); }
    // Ends the edit: keep = true stores the typed text, false cancels.
    void endEdit(bool keep);

    // ---- navigation (the grid's own key handling) ---------------------------
    // Enter as the grid's Enter-key behaviour says; returns true if it moved.
    bool navigateEnter();
    // The grid's own handling of a navigation key (Tab, arrows, Home, End,
    // PgUp, PgDn, Enter); `pageRows` is the rows per page for PgUp/PgDn.
    bool navigateKey(int key, int pageRows = 10);

    // ---- events -------------------------------------------------------------
    // Pages connect their handlers, views their refresh; views and tests
    // raise the user's events. Copying a grid copies none of its listeners.
    Event<void()> onCurrentCellChanged;
    // Runs before the grid's own handling of the key; a listener returns
    // true to consume it (the listeners after it do not run).
    Event<bool(int key)> onKeyDown;
    Event<void()> onGotFocus;
    Event<void()> onColumnWidthChanged;
    // Views refresh on this; raised after any change visible on screen.
    Event<void()> onChanged;
    // The rows whose cells or heights were written: first to last, or, when
    // last is kToEnd, every row from first on (rows came, went or moved
    // there). A page that keeps results per row computes only these again.
    static constexpr int kToEnd = -1;
    Event<void(int first, int last)> onRowsChanged;

    // What a user's key press does: an open edit ends (keeping its text, or
    // cancelled by Escape), then the page's key-down handler runs and, unless
    // it consumed the key, the grid's own navigation. Returns true when the
    // grid moved.
    bool pressKey(int key, int pageRows = 10);
    void raiseGotFocus();
    void raiseColumnWidthChanged();

private:
    void resizeCells(int rows, int columns);
    void clip(int& r1, int& c1, int& r2, int& c2) const;
    template <typename F>
    void forRange(int r1, int c1, int r2, int c2, F&& f);
    // One change to the fonts of a range, each different font changed once.
    void restyleFonts(int r1, int c1, int r2, int c2, std::function<void(LogFont&)> change);
    void changed();
    // Tells onRowsChanged; a range that reaches the last row counts as "from first on".
    void rowsChanged(int first, int last) {
        if (!onRowsChanged.empty()) onRowsChanged(first, last >= rowCount() - 1 ? kToEnd : last);
    }
    int firstScrollableRow() const;
    int firstScrollableColumn() const;
    bool moveTo(int row, int column);  // returns true when the cell changed
    void resetCursorAfterNewContent();
    bool advance(EnterKey behaviour);  // the NextColumn/NextRow step of Enter and Tab

    // What a read outside the grid gives: a default cell.
    static const Cell& OutsideCell();
    // Where writes to a cell outside the grid go.
    static Cell& ScratchCell();
    std::size_t position(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount()) +
               static_cast<std::size_t>(column);
    }
    void mergesChanged() { m_mergeIndex.invalidate(); }

    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    // Row-major, rowCount() * columnCount(); a cell nothing was written to
    // holds nothing and reads as m_blank.
    CellStore m_cells;
    Cell m_blank;
    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    int m_defaultRowHeight = 30;
    int m_defaultColumnWidth = 100;
    GridSettings m_settings;
    PrintSettings m_print;
    LogFont m_defaultFont;
    EnterKey m_enterKey = EnterKey::Default;
    std::vector<MergeRange> m_merges;
    MergeIndex m_mergeIndex;
    std::vector<ColumnEditor> m_columnEditors;
    std::vector<RuleRecord> m_rulesA;
    std::vector<RuleRecord> m_rulesB;

    int m_currentRow = -1;
    int m_currentColumn = -1;
    bool m_editing = false;
    std::string m_editText;
};

template <typename F>
void Grid::forRange(int r1, int c1, int r2, int c2, F&& f) {
    clip(r1, c1, r2, c2);
    if (r1 > r2 || c1 > c2) return;
    for (int r = r1; r <= r2; ++r) {
        const std::size_t first = position(r, c1);
        m_cells.writeRun(
            first, first + static_cast<std::size_t>(c2 - c1) + 1, m_blank,
            [&f, c1](Cell& cell, std::size_t offset) { f(cell, c1 + static_cast<int>(offset)); });
    }
    rowsChanged(r1, r2);
    changed();
}

}  // namespace csb
