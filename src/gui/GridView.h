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

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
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
    void ensureCellVisible(int row, int col);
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

    int m_resizeColumn = -1;  // column whose border is being dragged
    int m_resizeStartWidth = 0;
    int m_resizeGrabOffset = 0;  // where on the border the mouse took it
};

}  // namespace csb::gui
