#include "gui/GridView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFont>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QToolTip>
#include <algorithm>
#include <string_view>

#include "grid/Grid.h"
#include "pagekit/texts.h"
#include "paint/CellLook.h"
#include "paint/CellText.h"

namespace csb::gui {

namespace {

// The event that runs a view's layout pass after a burst of changes.
QEvent::Type LayoutPassEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// A column border can be grabbed this many pixels either side of it.
constexpr int kGrabDistance = 3;
using paint::HorizontalAlignment;
using paint::ToQColor;
using paint::ToQFont;
using paint::ToQString;
using paint::ToStdString;

// The Windows key code of a punctuation key on a US layout, for the character
// it types with or without Shift; the pages see the key, not the character.
int PunctuationKey(char32_t c) {
    static constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";
    if (const auto at = kShiftedDigits.find(static_cast<char>(c)); at != std::string_view::npos)
        return '0' + static_cast<int>(at);
    struct Oem {
        std::string_view chars;
        int key;
    };
    static constexpr Oem kOem[] = {{";:", 0xBA},  {"=+", 0xBB}, {",<", 0xBC}, {"-_", 0xBD},
                                   {".>", 0xBE},  {"/?", 0xBF}, {"`~", 0xC0}, {"[{", 0xDB},
                                   {"\\|", 0xDC}, {"]}", 0xDD}, {"'\"", 0xDE}};
    for (const Oem& oem : kOem) {
        if (oem.chars.find(static_cast<char>(c)) != std::string_view::npos) return oem.key;
    }
    return 0;
}

// Qt key -> the virtual key code the pages expect; 0 for keys they never see.
int ToVirtualKey(const QKeyEvent& e) {
    const int key = e.key();
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_End: return vk::End;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Plus:
        if (keypad) return vk::Add;
        break;
    case Qt::Key_Minus:
        if (keypad) return vk::Subtract;
        break;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vk::F2 - 1 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    if (key > 0x20 && key < 0x7F) return PunctuationKey(static_cast<char32_t>(key));
    return 0;
}

// Text a key press would type into a cell: printable, without Ctrl or Alt.
bool TypesText(const QKeyEvent& e) {
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = e.text();
    if (text.isEmpty()) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

// Keys the grid itself acts on (without Ctrl or Alt held).
bool IsGridKey(int key) {
    switch (key) {
    case vk::Return:
    case vk::Tab:
    case vk::Escape:
    case vk::Left:
    case vk::Up:
    case vk::Right:
    case vk::Down:
    case vk::Home:
    case vk::End:
    case vk::Prior:
    case vk::Next:
    case vk::Delete:
    case vk::F2: return true;
    default: return false;
    }
}

bool IsEditorExitKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
           key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

GridView::GridView(csb::Grid& grid, QWidget* parent) : QAbstractScrollArea(parent), m_grid(grid) {
    InstallFontSubstitutions();

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("cellEditor"));
    m_editor->setFrame(false);
    m_editor->hide();
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_syncingEditor && m_grid.isEditing()) m_grid.setEditText(ToStdString(text));
    });

    m_onGridChanged = m_grid.onChanged.connect([this] { modelChanged(); });
    m_onCurrentCellChanged =
        m_grid.onCurrentCellChanged.connect([this] { m_movedToRow = m_grid.currentRow(); });
    refresh();
}

void GridView::setCellNote(CellNote note) {
    m_cellNote = std::move(note);
    viewport()->update();
}

void GridView::setLineDeletion(std::function<bool(int row)> isLine, std::function<bool(int row)> deleteLine) {
    m_isLine = std::move(isLine);
    m_deleteLine = std::move(deleteLine);
}

QColor GridView::noteColor() { return QColor(255, 200, 90); }

// The grid lives on after its view; the view's listener goes with it.
GridView::~GridView() = default;

void GridView::refresh() {
    m_geometryDirty = true;
    syncEditor();
    layoutPass();
}

void GridView::modelChanged() {
    m_geometryDirty = true;
    syncEditor();
    viewport()->update();
    // Scroll ranges and the visible-cursor check run once after a burst of
    // changes (a recalculation writes hundreds of cells), ahead of the
    // repaint the changes asked for: that paints the scroll bars the cells
    // need, not the ones they needed before.
    if (!m_layoutPending) {
        m_layoutPending = true;
        QCoreApplication::postEvent(this, new QEvent(LayoutPassEvent()), Qt::HighEventPriority);
    }
}

void GridView::layoutPass() {
    m_layoutPending = false;
    ensureGeometry();
    settleScrollBars();
    // Rows added at the end (a line added to a list, a report made) are what
    // the clerk looks for next: the last row comes into view, and the rows
    // above it with it.
    const int rows = m_grid.rowCount();
    if (m_seenRowCount >= 0 && rows > m_seenRowCount) ensureRowVisible(rows - 1);
    m_seenRowCount = rows;
    if (m_grid.currentRow() != m_seenRow || m_grid.currentColumn() != m_seenColumn) {
        m_seenRow = m_grid.currentRow();
        m_seenColumn = m_grid.currentColumn();
        if (m_grid.hasCurrentCell()) ensureCellVisible(m_seenRow, m_seenColumn);
    }
    // The cursor went somewhere and is gone again: its row still shows.
    if (!m_grid.hasCurrentCell() && m_movedToRow >= 0 && m_movedToRow < rows) ensureRowVisible(m_movedToRow);
    m_movedToRow = -1;
    placeEditor();
    viewport()->update();
}

// ---- geometry ---------------------------------------------------------------

void GridView::ensureGeometry() const {
    const auto rows = static_cast<size_t>(m_grid.rowCount());
    const auto columns = static_cast<size_t>(m_grid.columnCount());
    if (!m_geometryDirty && m_rowTop.size() == rows + 1 && m_columnLeft.size() == columns + 1) return;
    m_rowTop.assign(rows + 1, 0);
    for (size_t r = 0; r < rows; ++r) m_rowTop[r + 1] = m_rowTop[r] + m_grid.rowHeight(static_cast<int>(r));
    m_columnLeft.assign(columns + 1, 0);
    for (size_t c = 0; c < columns; ++c)
        m_columnLeft[c + 1] = m_columnLeft[c] + m_grid.columnWidth(static_cast<int>(c));
    m_geometryDirty = false;
}

int GridView::fixedHeight() const {
    ensureGeometry();
    return m_rowTop[static_cast<size_t>(std::clamp(m_grid.fixedRows(), 0, m_grid.rowCount()))];
}

int GridView::fixedWidth() const {
    ensureGeometry();
    return m_columnLeft[static_cast<size_t>(std::clamp(m_grid.fixedColumns(), 0, m_grid.columnCount()))];
}

int GridView::rowY(int row) const {
    ensureGeometry();
    const int top = m_rowTop[static_cast<size_t>(row)];
    return row < m_grid.fixedRows() ? top : top - verticalScrollBar()->value();
}

int GridView::columnX(int col) const {
    ensureGeometry();
    const int left = m_columnLeft[static_cast<size_t>(col)];
    return col < m_grid.fixedColumns() ? left : left - horizontalScrollBar()->value();
}

QRect GridView::cellRect(int row, int col) const {
    if (!m_grid.isValid(row, col)) return {};
    int top = row, left = col, bottom = row, right = col;
    if (const MergeRange* m = m_grid.mergeAt(row, col)) {
        top = m->top;
        left = m->left;
        bottom = std::min(m->bottom, m_grid.rowCount() - 1);
        right = std::min(m->right, m_grid.columnCount() - 1);
    }
    const int x1 = columnX(left);
    const int y1 = rowY(top);
    const int x2 = columnX(right) + m_grid.columnWidth(right);
    const int y2 = rowY(bottom) + m_grid.rowHeight(bottom);
    return QRect(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1));
}

namespace {

// The index i with edges[i] <= pos < edges[i + 1] among [first, last); -1 if
// none. Zero-sized entries share their edge with the next one and are never hit.
int IndexAt(const std::vector<int>& edges, int first, int last, int pos) {
    if (first >= last || pos < edges[static_cast<size_t>(first)] || pos >= edges[static_cast<size_t>(last)])
        return -1;
    const auto begin = edges.begin() + first;
    const auto end = edges.begin() + last + 1;
    return static_cast<int>(std::upper_bound(begin, end, pos) - edges.begin()) - 1;
}

}  // namespace

int GridView::rowAt(int y) const {
    ensureGeometry();
    const int fixed = std::min(m_grid.fixedRows(), m_grid.rowCount());
    if (y < 0) return -1;
    if (y < fixedHeight()) return IndexAt(m_rowTop, 0, fixed, y);
    return IndexAt(m_rowTop, fixed, m_grid.rowCount(), y + verticalScrollBar()->value());
}

int GridView::columnAt(int x) const {
    ensureGeometry();
    const int fixed = std::min(m_grid.fixedColumns(), m_grid.columnCount());
    if (x < 0) return -1;
    if (x < fixedWidth()) return IndexAt(m_columnLeft, 0, fixed, x);
    return IndexAt(m_columnLeft, fixed, m_grid.columnCount(), x + horizontalScrollBar()->value());
}

int GridView::pageRows() const {
    const int visible = viewport()->height() - fixedHeight();
    return std::max(1, visible / std::max(1, m_grid.defaultRowHeight()));
}

void GridView::updateScrollBars() {
    ensureGeometry();
    const int visibleHeight = std::max(0, viewport()->height() - fixedHeight());
    const int contentHeight = m_rowTop.back() - fixedHeight();
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - visibleHeight));
    verticalScrollBar()->setPageStep(std::max(1, visibleHeight));
    verticalScrollBar()->setSingleStep(std::max(1, m_grid.defaultRowHeight()));

    const int visibleWidth = std::max(0, viewport()->width() - fixedWidth());
    const int contentWidth = m_columnLeft.back() - fixedWidth();
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - visibleWidth));
    horizontalScrollBar()->setPageStep(std::max(1, visibleWidth));
    horizontalScrollBar()->setSingleStep(20);
}

void GridView::settleScrollBars() {
    // Qt shows or hides a bar for a new range only from a queued call, so a
    // repaint already waiting would paint the bars of the old ranges. Setting
    // the policy (the same one) lays the bars out now. A bar shown or hidden
    // changes the room the other bar measures: the pass repeats, a few times
    // at most, until the viewport keeps its size.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize room = viewport()->size();
        updateScrollBars();
        if (!isVisible()) return;
        setHorizontalScrollBarPolicy(horizontalScrollBarPolicy());
        if (viewport()->size() == room) return;
    }
}

void GridView::ensureCellVisible(int row, int col) {
    if (!m_grid.isValid(row, col)) return;
    ensureRowVisible(row);
    ensureColumnVisible(col);
}

void GridView::ensureRowVisible(int row) {
    if (row < 0 || row >= m_grid.rowCount()) return;
    ensureGeometry();
    updateScrollBars();
    if (row >= m_grid.fixedRows()) {
        const int top = m_rowTop[static_cast<size_t>(row)] - fixedHeight();
        const int bottom = m_rowTop[static_cast<size_t>(row) + 1] - fixedHeight();
        const int visible = viewport()->height() - fixedHeight();
        QScrollBar* bar = verticalScrollBar();
        if (top < bar->value())
            bar->setValue(top);
        else if (bottom > bar->value() + visible)
            bar->setValue(std::min(top, bottom - visible));
    }
}

void GridView::ensureColumnVisible(int col) {
    if (col < 0 || col >= m_grid.columnCount()) return;
    ensureGeometry();
    updateScrollBars();
    if (col >= m_grid.fixedColumns()) {
        const int left = m_columnLeft[static_cast<size_t>(col)] - fixedWidth();
        const int right = m_columnLeft[static_cast<size_t>(col) + 1] - fixedWidth();
        const int visible = viewport()->width() - fixedWidth();
        QScrollBar* bar = horizontalScrollBar();
        if (left < bar->value())
            bar->setValue(left);
        else if (right > bar->value() + visible)
            bar->setValue(std::min(left, right - visible));
    }
}

QSize GridView::sizeHint() const {
    ensureGeometry();
    const int frame = 2 * frameWidth();
    return QSize(std::min(m_columnLeft.back() + frame, 1000), std::min(m_rowTop.back() + frame, 700));
}

void GridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    settleScrollBars();
    placeEditor();
}

void GridView::scrollContentsBy(int, int) {
    placeEditor();
    viewport()->update();
}

// ---- painting -----------------------------------------------------------------

void GridView::paintCell(QPainter& painter, int row, int col, const QRect& rect) const {
    paint::CellStyle style;
    if (m_cellNote && m_cellNote(row, col)) style.background = noteColor();
    paint::PaintCell(painter, m_grid, row, col, rect, style);
}

void GridView::paintEvent(QPaintEvent*) {
    ensureGeometry();
    QPainter painter(viewport());
    const QRect all = viewport()->rect();
    painter.fillRect(all, palette().color(QPalette::Window));

    const int rows = m_grid.rowCount();
    const int columns = m_grid.columnCount();
    const int fixedRows = std::min(m_grid.fixedRows(), rows);
    const int fixedColumns = std::min(m_grid.fixedColumns(), columns);
    const int fh = fixedHeight();
    const int fw = fixedWidth();

    // The scrollable rows and columns on screen, found by binary search.
    const int v = verticalScrollBar()->value();
    const int h = horizontalScrollBar()->value();
    auto firstVisible = [](const std::vector<int>& edges, int first, int last, int pos) {
        const auto it = std::upper_bound(edges.begin() + first, edges.begin() + last + 1, pos);
        return std::max(first, static_cast<int>(it - edges.begin()) - 1);
    };
    const int row0 = firstVisible(m_rowTop, fixedRows, rows, fh + v);
    const int col0 = firstVisible(m_columnLeft, fixedColumns, columns, fw + h);
    int row1 = row0;
    while (row1 < rows && m_rowTop[static_cast<size_t>(row1)] - v < all.height()) ++row1;
    int col1 = col0;
    while (col1 < columns && m_columnLeft[static_cast<size_t>(col1)] - h < all.width()) ++col1;

    // Four panes: frozen corner, frozen rows, frozen columns, scrolled body;
    // each is clipped so scrolled cells never draw over the frozen ones.
    struct Pane {
        int r0, r1, c0, c1;
        QRect clip;
    };
    const Pane panes[] = {
        {row0, row1, col0, col1, QRect(fw, fh, all.width() - fw, all.height() - fh)},
        {row0, row1, 0, fixedColumns, QRect(0, fh, fw, all.height() - fh)},
        {0, fixedRows, col0, col1, QRect(fw, 0, all.width() - fw, fh)},
        {0, fixedRows, 0, fixedColumns, QRect(0, 0, fw, fh)},
    };
    for (const Pane& pane : panes) {
        if (pane.r0 >= pane.r1 || pane.c0 >= pane.c1 || pane.clip.isEmpty()) continue;
        painter.setClipRect(pane.clip);
        std::vector<const MergeRange*> merges;
        for (int r = pane.r0; r < pane.r1; ++r) {
            if (m_grid.rowHeight(r) == 0) continue;
            for (int c = pane.c0; c < pane.c1; ++c) {
                if (m_grid.columnWidth(c) == 0) continue;
                if (const MergeRange* m = m_grid.mergeAt(r, c)) {
                    if (std::find(merges.begin(), merges.end(), m) == merges.end()) merges.push_back(m);
                    continue;
                }
                paintCell(painter, r, c, cellRect(r, c));
            }
        }
        for (const MergeRange* m : merges) {
            const QRect rect = cellRect(m->top, m->left);
            if (!rect.isEmpty() && m_grid.isValid(m->masterRow, m->masterColumn))
                paintCell(painter, m->masterRow, m->masterColumn, rect);
        }
    }

    if (m_grid.hasCurrentCell()) {
        const QRect rect = cellRect(m_grid.currentRow(), m_grid.currentColumn());
        if (!rect.isEmpty()) {
            painter.setClipRect(QRect(fw, fh, all.width() - fw, all.height() - fh));
            const QColor frame = ToQColor(m_grid.settings().frameColor);
            constexpr int kFrame = 2;
            painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), kFrame), frame);
            painter.fillRect(QRect(rect.left(), rect.bottom() - kFrame + 1, rect.width(), kFrame), frame);
            painter.fillRect(QRect(rect.left(), rect.top(), kFrame, rect.height()), frame);
            painter.fillRect(QRect(rect.right() - kFrame + 1, rect.top(), kFrame, rect.height()), frame);
        }
    }
}

// ---- editing ------------------------------------------------------------------

void GridView::startEdit(bool withCurrentText, const QString& typed) {
    if (!m_grid.hasCurrentCell() || m_grid.isEditing()) return;
    const bool started = withCurrentText ? m_grid.beginEdit() : m_grid.beginEdit(ToStdString(typed));
    if (!started) return;
    ensureCellVisible(m_grid.currentRow(), m_grid.currentColumn());
    syncEditor();
    if (editorOpen()) m_editor->setFocus(Qt::OtherFocusReason);
}

// Brings the editor in line with the model: shown over the current cell while
// the model edits, hidden otherwise. Called after every change of the model,
// because moving the current cell (by whoever) ends the edit there.
void GridView::syncEditor() {
    if (m_syncingEditor) return;
    m_syncingEditor = true;
    if (m_grid.isEditing() && m_grid.hasCurrentCell()) {
        if (!editorOpen()) {
            const Cell& cell = m_grid.cell(m_grid.currentRow(), m_grid.currentColumn());
            const GridSettings& settings = m_grid.settings();
            m_editor->setFont(ToQFont(*cell.font));
            m_editor->setAlignment(HorizontalAlignment(cell.format) | Qt::AlignVCenter);
            QPalette palette = m_editor->palette();
            palette.setColor(
                QPalette::Base,
                ToQColor(cell.background != kDefaultColor ? cell.background : settings.defaultBackground));
            palette.setColor(
                QPalette::Text,
                ToQColor(cell.textColor != kDefaultColor ? cell.textColor : settings.defaultTextColor));
            m_editor->setPalette(palette);
            m_editor->setText(ToQString(m_grid.editText()));
            m_editor->show();
        }
        placeEditor();
    } else if (editorOpen()) {
        // Keep the keyboard in the grid when the editor it was in goes away.
        if (m_editor->hasFocus()) setFocus(Qt::OtherFocusReason);
        m_editor->hide();
        m_editor->clear();
    }
    m_syncingEditor = false;
}

// Open even while the view itself is hidden (a page in the background).
bool GridView::editorOpen() const { return !m_editor->isHidden(); }

void GridView::placeEditor() {
    if (!editorOpen() || !m_grid.hasCurrentCell()) return;
    // Inside the current-cell frame, so the frame stays visible around it.
    m_editor->setGeometry(cellRect(m_grid.currentRow(), m_grid.currentColumn()).adjusted(2, 2, -2, -2));
}

// ---- keys -----------------------------------------------------------------------

bool GridView::runKeyDownHandler(int key) { return m_grid.onKeyDown(key); }

void GridView::forwardKey(int key) {
    m_grid.pressKey(key, pageRows());
    syncEditor();
    layoutPass();
}

bool GridView::focusNextPrevChild(bool) {
    // Tab belongs to the grid (it moves the cursor), never to the focus chain.
    return false;
}

bool GridView::event(QEvent* event) {
    if (event->type() == LayoutPassEvent()) {
        if (m_layoutPending) layoutPass();
        return true;
    }
    // Keys that mean something in a grid must not be taken by a window shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (TypesText(*key) || IsGridKey(ToVirtualKey(*key))) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Delete deletes the current cell's line where the page has lines.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier) && m_deleteLine &&
        !(m_grid.isEditing() && editorOpen())) {
        if (m_grid.hasCurrentCell()) deleteLine(m_grid.currentRow());
        return;
    }
    if (m_grid.isEditing() && editorOpen()) {
        // The grid got the keyboard back while a cell is open (a click on the
        // edited cell's border): the keys belong to the editor. A key the
        // editor ignored comes back up here and ends with it.
        if (m_forwardingToEditor || QApplication::focusWidget() == m_editor) {
            event->ignore();
            return;
        }
        m_forwardingToEditor = true;
        m_editor->setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(m_editor, event);
        m_forwardingToEditor = false;
        return;
    }
    const int key = ToVirtualKey(*event);
    if (TypesText(*event) && key != vk::Return && key != vk::Tab) {
        if (!runKeyDownHandler(key)) startEdit(false, event->text());
        syncEditor();
        return;
    }
    if (key == vk::F2) {
        if (!runKeyDownHandler(key)) startEdit(true, {});
        syncEditor();
        return;
    }
    if (key == 0) {
        event->ignore();
        return;
    }
    forwardKey(key);
}

void GridView::inputMethodEvent(QInputMethodEvent* event) {
    if (m_grid.isEditing() && editorOpen()) {
        if (m_forwardingToEditor) return;
        m_forwardingToEditor = true;
        m_editor->setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(m_editor, event);
        m_forwardingToEditor = false;
        return;
    }
    // Text composed by an input method starts an edit with that text, as a
    // typed character would. The composition itself is shown by the input
    // method's own window until it commits.
    if (!event->commitString().isEmpty()) startEdit(false, event->commitString());
    event->accept();
}

QVariant GridView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle:
        if (m_grid.hasCurrentCell())
            return QRectF(
                cellRect(m_grid.currentRow(), m_grid.currentColumn()).translated(viewport()->pos()));
        return QRectF();
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_editor) return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || IsEditorExitKey(key)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Escape) {
            m_grid.endEdit(false);
            syncEditor();
            return true;
        }
        if (IsEditorExitKey(keyEvent->key())) {
            // Store the typed text before the page's key handler runs: Enter on
            // a cell just typed must see what was typed.
            m_grid.setEditText(ToStdString(m_editor->text()));
            m_grid.endEdit(true);
            syncEditor();
            forwardKey(ToVirtualKey(*keyEvent));
            return true;
        }
        // Keys typed into a cell reach the page too, as they do when no cell
        // is open (the log page's numeric-pad plus switches the pricing mode
        // while a length is being typed); a key it consumes types nothing.
        const int key = ToVirtualKey(*keyEvent);
        if (key != 0 && runKeyDownHandler(key)) return true;
        break;
    }
    case QEvent::FocusIn: focusArrived(); break;
    case QEvent::FocusOut: focusMaybeLeft(); break;
    default: break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- tooltips and the line menu -------------------------------------------------

QString GridView::toolTipAt(const QPoint& pos) const {
    int row = rowAt(pos.y());
    int col = columnAt(pos.x());
    if (row < 0 || col < 0) return {};
    if (const MergeRange* m = m_grid.mergeAt(row, col)) {
        row = m->masterRow;
        col = m->masterColumn;
    }
    if (!m_grid.isValid(row, col)) return {};
    QStringList parts;
    const Cell& cell = m_grid.cell(row, col);
    if (!cell.text.empty()) {
        if (!paint::FitCellText(cell, cellRect(row, col)).whole) parts << ToQString(cell.text);
    }
    if (m_cellNote) {
        if (const auto note = m_cellNote(row, col)) parts << ToQString(*note);
    }
    return parts.join(QLatin1Char('\n'));
}

int GridView::lastWholeRow() const {
    int last = -1;
    for (int row = 0; row < m_grid.rowCount(); ++row) {
        const QRect cell = cellRect(row, 0);
        if (m_grid.rowHeight(row) > 0 && cell.top() >= 0 && cell.bottom() < viewport()->height()) last = row;
    }
    return last;
}

bool GridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            const int row = rowAt(help->pos().y());
            const int col = columnAt(help->pos().x());
            QToolTip::showText(help->globalPos(), tip, viewport(), cellRect(row, col));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool GridView::deleteLine(int row) {
    if (!m_deleteLine || !m_isLine || !m_isLine(row)) return false;
    const bool deleted = m_deleteLine(row);
    syncEditor();
    layoutPass();
    return deleted;
}

void GridView::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_deleteLine) {
        event->ignore();
        return;
    }
    // From the keyboard the menu is about the current cell's line.
    int row = m_grid.hasCurrentCell() ? m_grid.currentRow() : -1;
    QPoint at = viewport()->mapToGlobal(cellRect(row, std::max(0, m_grid.currentColumn())).center());
    if (event->reason() != QContextMenuEvent::Keyboard) {
        row = rowAt(event->pos().y());
        at = event->globalPos();
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("lineMenu"));
    QAction* remove = menu.addAction(QString::fromUtf8(csb::text::kDeleteLine));
    remove->setEnabled(m_isLine && m_isLine(row));
    if (menu.exec(at) == remove) deleteLine(row);
}

// ---- focus ----------------------------------------------------------------------

// Focus moving between the view and its own editor is not focus arriving.
void GridView::focusArrived() {
    if (m_focusWithin) return;
    m_focusWithin = true;
    m_grid.raiseGotFocus();
}

void GridView::focusMaybeLeft() {
    const QWidget* now = QApplication::focusWidget();
    if (now != this && now != m_editor) m_focusWithin = false;
}

void GridView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    focusArrived();
}

void GridView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    focusMaybeLeft();
}

// ---- mouse ------------------------------------------------------------------------

// The column whose right border is under `pos` in a fixed row, or -1. Where
// hidden (zero-width) columns share the border, the left side of it grabs the
// visible column and the right side the first hidden one, so a hidden column
// can be dragged open again; a hidden last column (the pages park the cursor
// there) is never grabbed.
int GridView::resizeColumnAt(const QPoint& pos) const {
    if (m_grid.settings().columnResizing == 0) return -1;
    const int row = rowAt(pos.y());
    if (row < 0 || row >= m_grid.fixedRows()) return -1;
    const int columns = m_grid.columnCount();
    if (columns == 0) return -1;
    // c = -1 stands for the grid's left edge, so hidden first columns can be
    // reached too.
    int best = -2;
    int bestEdge = 0;
    int bestDistance = kGrabDistance + 1;
    for (int c = -1; c < columns; ++c) {
        if (c >= 0 && m_grid.columnWidth(c) == 0) continue;
        const int edge = c < 0 ? columnX(0) : columnX(c) + m_grid.columnWidth(c);
        // A scrolled column's border that lies under the frozen columns.
        if (c >= m_grid.fixedColumns() && edge < fixedWidth()) continue;
        const int distance = std::abs(pos.x() - edge);
        if (distance < bestDistance) {
            best = c;
            bestEdge = edge;
            bestDistance = distance;
        }
    }
    if (best == -2) return -1;
    const int next = best + 1;
    if (pos.x() > bestEdge && next < columns - 1 && m_grid.columnWidth(next) == 0) return next;
    return best;
}

void GridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const int resize = resizeColumnAt(pos);
    if (resize >= 0) {
        m_resizeColumn = resize;
        m_resizeStartWidth = m_grid.columnWidth(resize);
        m_resizeGrabOffset = pos.x() - (columnX(resize) + m_resizeStartWidth);
        return;
    }
    const int row = rowAt(pos.y());
    const int col = columnAt(pos.x());
    if (row < 0 || col < 0 || row < m_grid.fixedRows() || col < m_grid.fixedColumns()) return;
    m_grid.setCurrentCell(row, col);
    syncEditor();
    if (m_grid.isEditing() && editorOpen()) m_editor->setFocus(Qt::MouseFocusReason);
    layoutPass();
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_resizeColumn >= 0) {
        if (m_resizeColumn >= m_grid.columnCount()) {
            m_resizeColumn = -1;
            return;
        }
        const int width = std::max(0, pos.x() - m_resizeGrabOffset - columnX(m_resizeColumn));
        if (width != m_grid.columnWidth(m_resizeColumn)) {
            m_grid.setColumnWidth(m_resizeColumn, width);
            refresh();
        }
        return;
    }
    viewport()->setCursor(resizeColumnAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_resizeColumn < 0) return;
    const int column = m_resizeColumn;
    m_resizeColumn = -1;
    if (column < m_grid.columnCount() && m_grid.columnWidth(column) != m_resizeStartWidth)
        m_grid.raiseColumnWidthChanged();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    if (resizeColumnAt(pos) >= 0) {
        // A quick second grab of a border is a drag like any other.
        mousePressEvent(event);
        return;
    }
    const int row = rowAt(pos.y());
    const int col = columnAt(pos.x());
    if (row < 0 || col < 0 || row < m_grid.fixedRows() || col < m_grid.fixedColumns()) return;
    m_grid.setCurrentCell(row, col);
    if (m_grid.isEditing()) {
        syncEditor();
        if (editorOpen()) m_editor->setFocus(Qt::MouseFocusReason);
        return;
    }
    startEdit(true, {});
}

}  // namespace csb::gui
