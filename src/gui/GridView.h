#pragma once

// GridView: the on-screen table over a csb::Grid. It draws the grid's cells
// straight from the model (no copy of the data) and forwards what the user does
// to it; every decision about what a key or a click means stays in the model
// and in the page handlers attached to it.
//
// Public API, kept small on purpose:
//   GridView(grid, parent)    draws `grid`, which must outlive the view. The
//                             view listens to grid.onChanged for as long as it
//                             lives, beside whatever else listens.
//   refresh()                 repaint and recompute scroll ranges now; needed
//                             only after changes that bypass onChanged (direct
//                             edits through settings() or mergesRef()).
//   grid()                    the model.
//   cellRect(row, col)        a cell in viewport coordinates (a merged range is
//                             one rect); empty for a hidden row/column.
//   rowAt(y), columnAt(x)     the row/column under a viewport point, or -1.
//   editor()                  the in-place QLineEdit (hidden when not editing).
//   InstallFontSubstitutions()  maps the Windows Chinese faces ("黑体", "宋体",
//                             ...) to an installed CJK font; GridView calls it
//                             itself, main() may call it early for other widgets.
//   setCellNote(note)         a note for a cell, as the page's layout decides
//                             (a number cell whose text is not wholly a
//                             number): such a cell is drawn in a warning
//                             colour and the note is its tooltip.
//   setLineDeletion(isLine, deleteLine)  rows the page calls lines can be
//                             deleted: "删除此行" in the context menu of a
//                             line, and Ctrl+Delete on the current cell's line.
//   toolTipAt(pos)            the tooltip of the cell under a viewport point.
//   lastWholeRow()            the last row that shows whole.
//
// What the view does on its own: a text wider than its cell is drawn smaller
// (then cut at its end) and shown whole as the cell's tooltip; moving the
// current cell, and rows added to the grid, scroll them into view.
//
// What the user does, and where it goes:
//   - keys: converted to csb::vk codes and passed to grid.pressKey (the page's
//     key-down handler first, then the grid's navigation); a printable
//     character runs the key-down handler and, unless consumed, starts editing
//     with that character; F2 and double-click edit the current text; text
//     committed by an input method also starts an edit;
//   - while editing: every change goes to grid.setEditText; Enter, Tab, Up and
//     Down store the typed text and then take the pressKey path; Esc cancels;
//   - clicks move the current cell (not in fixed rows/columns); dragging a
//     column border in a fixed row resizes the column and raises
//     column-width-changed once on release; focus arriving raises got-focus.

#include <QAbstractScrollArea>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grid/Event.h"
#include "paint/CellLook.h"

class QLineEdit;

namespace csb {
class Grid;
}

namespace csb::gui {

using paint::InstallFontSubstitutions;

class GridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GridView(csb::Grid& grid, QWidget* parent = nullptr);
    ~GridView() override;

    csb::Grid& grid() const { return m_grid; }
    void refresh();

    QRect cellRect(int row, int col) const;
    int rowAt(int y) const;
    int columnAt(int x) const;
    QLineEdit* editor() const { return m_editor; }

    using CellNote = std::function<std::optional<std::string>(int row, int column)>;
    void setCellNote(CellNote note);
    void setLineDeletion(std::function<bool(int row)> isLine, std::function<bool(int row)> deleteLine);
    QString toolTipAt(const QPoint& pos) const;
    // The last row that shows whole in the viewport (-1 for none).
    int lastWholeRow() const;
    // The warning colour of a cell with a note.
    static QColor noteColor();

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void modelChanged();
    void layoutPass();
    void ensureGeometry() const;
    void updateScrollBars();
    // The ranges and the bars they need, shown or hidden now.
    void settleScrollBars();
    void ensureCellVisible(int row, int col);
    void ensureRowVisible(int row);
    void ensureColumnVisible(int col);
    bool deleteLine(int row);
    int fixedHeight() const;
    int fixedWidth() const;
    int rowY(int row) const;
    int columnX(int col) const;
    int pageRows() const;

    bool runKeyDownHandler(int key);
    void forwardKey(int key);
    void startEdit(bool withCurrentText, const QString& typed);
    void syncEditor();
    void placeEditor();
    bool editorOpen() const;
    void focusArrived();
    void focusMaybeLeft();
    int resizeColumnAt(const QPoint& pos) const;

    void paintCell(QPainter& painter, int row, int col, const QRect& rect) const;

    csb::Grid& m_grid;
    csb::ScopedConnection m_onGridChanged;
    csb::ScopedConnection m_onCurrentCellChanged;
    CellNote m_cellNote;
    std::function<bool(int)> m_isLine;
    std::function<bool(int)> m_deleteLine;
    QLineEdit* m_editor = nullptr;
    bool m_syncingEditor = false;
    bool m_forwardingToEditor = false;
    bool m_focusWithin = false;

    // Top edge of every row (rowCount + 1 entries) and left edge of every
    // column, rebuilt lazily after a change so that painting 10,000 rows
    // costs a binary search, not a walk over every row.
    mutable std::vector<int> m_rowTop;
    mutable std::vector<int> m_columnLeft;
    mutable bool m_geometryDirty = true;
    bool m_layoutPending = false;
    int m_seenRow = -1;
    int m_seenColumn = -1;
    int m_seenRowCount = -1;
    // The row the current cell last moved to, to be scrolled into view even
    // when the cursor has gone again by then (a page parks it there to
    // recalculate after adding a line).
    int m_movedToRow = -1;

    int m_resizeColumn = -1;  // column whose border is being dragged
    int m_resizeStartWidth = 0;
    int m_resizeGrabOffset = 0;  // where on the border the mouse took it
};

}  // namespace csb::gui
