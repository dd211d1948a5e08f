// GridView driven the way a user drives it: real clicks, keys and input-method
// commits on a shown view, checked against the Grid model underneath.

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "grid/Grid.h"
#include "gui/GridView.h"
#include "paint/CellLook.h"
#include "paint/CellText.h"

using csb::Grid;
using csb::gui::GridView;

class GridViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clickFiresCurrentCellChangedOnce();
    void movingEndsEditKeepingText_data();
    void movingEndsEditKeepingText();
    void inputMethodCommitLandsInCell();
    void enterFollowsGridBehaviour_data();
    void enterFollowsGridBehaviour();
    void editorKeepsItsKeysAndEscapeCancels();
    void doubleClickEditsCellText();
    void refusedWhereEditingIsNotAllowed_data();
    void refusedWhereEditingIsNotAllowed();
    void keyHandlerRunsBeforeGrid();
    void keysReachHandlerAsVirtualKeys_data();
    void keysReachHandlerAsVirtualKeys();
    void columnBorderDragRaisesWidthChangedOnce();
    void gotFocusOnlyWhenFocusArrives();
    void geometryOfHiddenMergedAndFrozenCells();
    void chineseTextRenders();
    void addedRowsAndTheCursorScrollIntoView();
    void scrollBarsShowOnlyWhileTheCellsNeedThem();
    void textTooWideShrinksThenIsCutAtItsEnd();
    void paperCellsFitTheirTextsAtThePapersScale();
    void wideTextAndNotesBecomeTooltips();
    void notedCellsAreDrawnInTheWarningColour();
    void onlyLinesAreDeletedByMenuAndCtrlDelete();

private:
    QPoint centre(int row, int col) const { return m_view->cellRect(row, col).center(); }
    void click(int row, int col) {
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centre(row, col));
    }
    // Keys go where a user's keys go: to the widget that has the focus.
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    }
    static void type(const QString& text) {
        for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    bool editorOpen() const { return m_view->editor()->isVisible(); }
    // Whether a whole row shows in the viewport (below the frozen header).
    bool rowShows(int row) const {
        const QRect cell = m_view->cellRect(row, 0);
        return cell.top() >= m_view->cellRect(0, 0).bottom() && cell.bottom() <= m_view->viewport()->height();
    }

    std::unique_ptr<Grid> m_grid;
    std::unique_ptr<QWidget> m_window;
    GridView* m_view = nullptr;
    QLineEdit* m_elsewhere = nullptr;  // another focusable widget in the window
    int m_moves = 0;
    csb::Connection m_moveCounter;
};

// 6 rows x 4 columns, one frozen header row, 30 px rows, 100 px columns.
void GridViewTest::init() {
    m_grid = std::make_unique<Grid>(6, 4, 1, 0, 30, 100);
    for (int c = 0; c < 4; ++c) m_grid->setText(0, c, "列" + std::to_string(c));
    m_moves = 0;
    m_moveCounter = m_grid->onCurrentCellChanged.connect([this] { ++m_moves; });

    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_elsewhere = new QLineEdit(m_window.get());
    m_view = new GridView(*m_grid, m_window.get());
    layout->addWidget(m_elsewhere);
    layout->addWidget(m_view);
    m_window->resize(480, 300);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_view->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_view);
}

void GridViewTest::cleanup() {
    m_window.reset();
    m_grid.reset();
}

void GridViewTest::clickFiresCurrentCellChangedOnce() {
    std::pair<int, int> seenInHandler{-1, -1};
    m_moveCounter.disconnect();
    m_grid->onCurrentCellChanged.connect([&] {
        ++m_moves;
        seenInHandler = {m_grid->currentRow(), m_grid->currentColumn()};
    });
    click(2, 1);
    QCOMPARE(m_moves, 1);
    QCOMPARE(seenInHandler, std::make_pair(2, 1));

    click(2, 1);
    QCOMPARE(m_moves, 1);

    // The frozen header row is not a place for the cursor.
    click(0, 3);
    QCOMPARE(m_moves, 1);
    QCOMPARE(m_grid->currentRow(), 2);
    QCOMPARE(m_grid->currentColumn(), 1);
}

void GridViewTest::movingEndsEditKeepingText_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"click", "down", "enter", "tab", "program", "clear"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// However the cursor leaves a cell being typed into, the typed text stays and
// the editor goes away.
void GridViewTest::movingEndsEditKeepingText() {
    QFETCH(QString, how);
    m_grid->setEnterKey(csb::EnterKey::NextRow);
    click(1, 0);
    type("12.5");
    QVERIFY(editorOpen());
    QVERIFY(m_grid->isEditing());
    QCOMPARE(m_grid->text(1, 0), "");

    if (how == "click")
        click(3, 2);
    else if (how == "down")
        key(Qt::Key_Down);
    else if (how == "enter")
        key(Qt::Key_Return);
    else if (how == "tab")
        key(Qt::Key_Tab);
    else if (how == "program")
        m_grid->setCurrentCell(4, 0);
    else
        m_grid->clearCurrentCell();

    QCOMPARE(m_grid->text(1, 0), "12.5");
    QVERIFY(!m_grid->isEditing());
    QVERIFY(!editorOpen());
    QVERIFY(m_grid->currentRow() != 1 || m_grid->currentColumn() != 0);
    QCOMPARE(QApplication::focusWidget(), m_view);

    // The next key starts a fresh edit of whatever cell is current now.
    if (m_grid->hasCurrentCell()) {
        type("9");
        QCOMPARE(m_view->editor()->text(), "9");
    }
}

void GridViewTest::inputMethodCommitLandsInCell() {
    click(2, 1);
    commit("杉木");  // to the view: starts the edit
    QVERIFY(editorOpen());
    QCOMPARE(QApplication::focusWidget(), m_view->editor());
    commit("原");  // to the open editor
    QCOMPARE(m_view->editor()->text(), "杉木原");
    key(Qt::Key_Return);
    QCOMPARE(m_grid->text(2, 1), "杉木原");
    QVERIFY(!editorOpen());
}

void GridViewTest::enterFollowsGridBehaviour_data() {
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QPoint>("from");  // (column, row)
    QTest::addColumn<QPoint>("to");
    using csb::EnterKey;
    QTest::newRow("next column") << int(EnterKey::NextColumn) << QPoint(1, 1) << QPoint(2, 1);
    QTest::newRow("next column wraps") << int(EnterKey::NextColumn) << QPoint(3, 1) << QPoint(0, 2);
    QTest::newRow("next row") << int(EnterKey::NextRow) << QPoint(1, 1) << QPoint(1, 2);
    QTest::newRow("next row wraps") << int(EnterKey::NextRow) << QPoint(1, 5) << QPoint(2, 1);
    QTest::newRow("none") << int(EnterKey::None) << QPoint(2, 2) << QPoint(2, 2);
    QTest::newRow("default") << int(EnterKey::Default) << QPoint(2, 2) << QPoint(2, 2);
}

void GridViewTest::enterFollowsGridBehaviour() {
    QFETCH(int, behaviour);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    m_grid->setEnterKey(static_cast<csb::EnterKey>(behaviour));
    click(from.y(), from.x());

    // Enter on a cell being typed into stores the text, then moves.
    type("7");
    key(Qt::Key_Return);
    QCOMPARE(m_grid->text(from.y(), from.x()), "7");
    QVERIFY(!editorOpen());
    QCOMPARE(QPoint(m_grid->currentColumn(), m_grid->currentRow()), to);

    // Enter without an edit moves the same way from the new cell.
    m_grid->setCurrentCell(from.y(), from.x());
    key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QPoint(m_grid->currentColumn(), m_grid->currentRow()), to);
}

void GridViewTest::editorKeepsItsKeysAndEscapeCancels() {
    m_grid->setText(2, 2, "old");
    click(2, 2);
    type("new");
    key(Qt::Key_Escape);
    QCOMPARE(m_grid->text(2, 2), "old");
    QVERIFY(!m_grid->isEditing());
    QVERIFY(!editorOpen());

    key(Qt::Key_F2);
    QCOMPARE(m_view->editor()->text(), "old");
    // Keys the editor has no use for neither move the cursor nor end the edit.
    for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_F5, Qt::Key_Left, Qt::Key_Right}) QTest::keyClick(m_view, k);
    key(Qt::Key_PageDown);
    QVERIFY(editorOpen());
    QCOMPARE(m_grid->currentRow(), 2);
    key(Qt::Key_Backspace);
    key(Qt::Key_Escape);
    QCOMPARE(m_grid->text(2, 2), "old");
    QCOMPARE(m_grid->currentRow(), 2);
}

void GridViewTest::doubleClickEditsCellText() {
    m_grid->setText(3, 1, "abc");
    click(1, 0);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, centre(3, 1));
    QCOMPARE(m_grid->currentRow(), 3);
    QCOMPARE(m_grid->currentColumn(), 1);
    QVERIFY(editorOpen());
    QCOMPARE(m_view->editor()->text(), "abc");
    type("d");
    click(4, 3);
    QCOMPARE(m_grid->text(3, 1), "abcd");
}

void GridViewTest::refusedWhereEditingIsNotAllowed_data() {
    QTest::addColumn<bool>("wholeGrid");
    QTest::newRow("read-only cell") << false;
    QTest::newRow("grid forbids editing") << true;
}

void GridViewTest::refusedWhereEditingIsNotAllowed() {
    QFETCH(bool, wholeGrid);
    if (wholeGrid)
        m_grid->setEditingAllowed(false);
    else
        m_grid->setReadOnly(2, 2, 2, 2, true);
    m_grid->setText(2, 2, "fixed");

    click(2, 2);
    type("x");
    key(Qt::Key_F2);
    commit("木");
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, centre(2, 2));
    QVERIFY(!m_grid->isEditing());
    QVERIFY(!editorOpen());
    QCOMPARE(m_grid->text(2, 2), "fixed");

    // The keys still navigate.
    key(Qt::Key_Right);
    QCOMPARE(m_grid->currentColumn(), 3);
}

void GridViewTest::keyHandlerRunsBeforeGrid() {
    struct Seen {
        int key, row;
        std::string text;
    };
    std::vector<Seen> seen;
    bool consume = true;
    csb::Connection handler = m_grid->onKeyDown.connect([&](int k) {
        seen.push_back({k, m_grid->currentRow(), m_grid->text(1, 3)});
        return consume;
    });

    click(1, 3);
    key(Qt::Key_Down);  // consumed: the grid does not move
    QCOMPARE(m_grid->currentRow(), 1);
    type("x");  // consumed: no edit starts
    QVERIFY(!editorOpen());

    consume = false;
    key(Qt::Key_Down);
    QCOMPARE(m_grid->currentRow(), 2);
    QCOMPARE(seen.back().row, 1);  // the handler ran before the move

    // Enter on a cell just typed into: the handler already sees the text (the
    // log page adds a line from the price typed this way).
    m_grid->setCurrentCell(1, 3);
    type("20");
    seen.clear();
    consume = true;
    key(Qt::Key_Return);
    QCOMPARE(seen.size(), size_t(1));
    QCOMPARE(seen[0].key, csb::vk::Return);
    QCOMPARE(seen[0].text, "20");
    QVERIFY(!editorOpen());

    // Keys typed into an open cell reach the handler as well; the ones it
    // consumes type nothing.
    handler.disconnect();
    m_grid->onKeyDown.connect([&](int k) {
        seen.push_back({k, m_grid->currentRow(), {}});
        return k == csb::vk::Add;
    });
    m_grid->setCurrentCell(2, 3);
    seen.clear();
    type("4");
    key(Qt::Key_Plus, Qt::KeypadModifier);
    type("5");
    QCOMPARE(m_view->editor()->text(), QString("45"));
    QCOMPARE(seen.size(), size_t(3));
    QCOMPARE(seen[1].key, csb::vk::Add);
}

void GridViewTest::keysReachHandlerAsVirtualKeys_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << QList<int>{csb::vk::Add};
    QTest::newRow("keypad minus") << int(Qt::Key_Minus) << int(Qt::KeypadModifier)
                                  << QList<int>{csb::vk::Subtract};
    QTest::newRow("control") << int(Qt::Key_Control) << 0 << QList<int>{csb::vk::Control};
    QTest::newRow("shift") << int(Qt::Key_Shift) << 0 << QList<int>{csb::vk::Shift};
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << QList<int>{csb::vk::Next};
    QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << QList<int>{csb::vk::Tab};
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << QList<int>{int('A')};
    // Ctrl arrives as a key of its own first (the log page acts on it).
    QTest::newRow("ctrl+c") << int(Qt::Key_C) << int(Qt::ControlModifier)
                            << QList<int>{csb::vk::Control, int('C')};
    QTest::newRow("digit") << int(Qt::Key_7) << 0 << QList<int>{int('7')};
    QTest::newRow("period") << int(Qt::Key_Period) << 0 << QList<int>{0xBE};  // not Delete (0x2E)
}

void GridViewTest::keysReachHandlerAsVirtualKeys() {
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(QList<int>, expected);
    QList<int> keys;
    m_grid->onKeyDown.connect([&](int k) {
        keys.push_back(k);
        return true;
    });
    click(2, 2);
    key(static_cast<Qt::Key>(qtKey), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(keys, expected);
}

void GridViewTest::columnBorderDragRaisesWidthChangedOnce() {
    std::vector<int> widthsSeen;
    m_grid->onColumnWidthChanged.connect([&] { widthsSeen.push_back(m_grid->columnWidth(1)); });
    QWidget* vp = m_view->viewport();
    const QRect header = m_view->cellRect(0, 1);
    const int border = header.left() + header.width();
    const int y = header.center().y();

    // Taken 2 px left of the border and moved 40 px right: exactly 40 wider,
    // live while dragging.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(border - 2, y));
    QTest::mouseMove(vp, QPoint(border + 10, y));
    QCOMPARE(m_grid->columnWidth(1), 112);
    QTest::mouseMove(vp, QPoint(border + 38, y));
    QVERIFY(widthsSeen.empty());
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(border + 38, y));
    QCOMPARE(widthsSeen, std::vector<int>{140});
    QCOMPARE(m_moves, 0);

    // A press and release on the border without a change raises nothing.
    const int newBorder = border + 40;
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(newBorder, y));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(newBorder, y));
    QCOMPARE(widthsSeen.size(), size_t(1));

    // Dragged past the left edge: width 0, the column takes no room.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(newBorder, y));
    QTest::mouseMove(vp, QPoint(header.left() - 30, y));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(header.left() - 30, y));
    QCOMPARE(widthsSeen, (std::vector<int>{140, 0}));
    QCOMPARE(m_view->cellRect(0, 2).left(), header.left());

    // The hidden column is taken again just right of the shared border.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(header.left() + 2, y));
    QTest::mouseMove(vp, QPoint(header.left() + 52, y));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(header.left() + 52, y));
    QCOMPARE(m_grid->columnWidth(1), 50);
    QCOMPARE(m_grid->columnWidth(0), 100);

    // In a data row the same place is a click on a cell, and with resizing off
    // the header border is inert.
    const int dataY = m_view->cellRect(2, 1).center().y();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(m_view->cellRect(2, 1).right(), dataY));
    QCOMPARE(m_grid->currentColumn(), 1);
    m_grid->settings().columnResizing = 0;
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(header.left() + 50, y));
    QTest::mouseMove(vp, QPoint(header.left() + 90, y));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(header.left() + 90, y));
    QCOMPARE(m_grid->columnWidth(1), 50);
    QCOMPARE(widthsSeen.size(), size_t(3));
}

void GridViewTest::gotFocusOnlyWhenFocusArrives() {
    int arrivals = 0;
    m_grid->onGotFocus.connect([&] { ++arrivals; });
    m_elsewhere->setFocus();
    m_view->setFocus();
    QCOMPARE(arrivals, 1);

    // Opening and closing the editor moves focus inside the view only.
    click(2, 2);
    type("a");
    QCOMPARE(QApplication::focusWidget(), m_view->editor());
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_view);
    QCOMPARE(arrivals, 1);

    // Leaving from inside the editor and coming back by a click counts again.
    type("b");
    m_elsewhere->setFocus();
    QVERIFY(m_grid->isEditing());  // losing focus does not end the edit
    click(3, 3);
    QCOMPARE(arrivals, 2);
    QCOMPARE(m_grid->text(2, 2), "b");
}

void GridViewTest::geometryOfHiddenMergedAndFrozenCells() {
    m_grid->setRowCount(60);
    m_grid->setColumnWidth(1, 0);
    m_grid->setRowHeight(2, 0);
    m_grid->merge(3, 2, 4, 3);
    m_grid->setText(3, 2, "合并");

    QVERIFY(m_view->cellRect(1, 1).isEmpty());
    QCOMPARE(m_view->cellRect(1, 2).left(), 100);
    QCOMPARE(m_view->columnAt(150), 2);
    QCOMPARE(m_view->rowAt(m_view->cellRect(3, 0).top()), 3);
    QCOMPARE(m_view->cellRect(4, 3), QRect(100, 60, 200, 60));
    QCOMPARE(m_view->cellRect(3, 2), m_view->cellRect(4, 3));
    click(4, 3);
    QCOMPARE(m_grid->currentRow(), 3);
    QCOMPARE(m_grid->currentColumn(), 2);

    // Scrolling keeps the header row where it is.
    m_view->verticalScrollBar()->setValue(95);
    QCOMPARE(m_view->cellRect(0, 0), QRect(0, 0, 100, 30));
    QCOMPARE(m_view->rowAt(10), 0);
    QCOMPARE(m_view->rowAt(30), 5);  // content y 125: rows 1, 3, 4 above, row 2 hidden
    click(m_view->rowAt(40), 0);
    QCOMPARE(m_grid->currentRow(), 5);

    // Moving the cursor off screen scrolls it into view.
    m_grid->setCurrentCell(59, 0);
    QCoreApplication::processEvents();
    const QRect last = m_view->cellRect(59, 0);
    QVERIFY(last.top() >= 30);
    QVERIFY(last.bottom() < m_view->viewport()->height());
    key(Qt::Key_PageUp);
    QVERIFY(m_grid->currentRow() < 59);
    QVERIFY(m_view->cellRect(m_grid->currentRow(), 0).top() >= 30);
}

void GridViewTest::chineseTextRenders() {
    // The pages draw with "黑体", a Windows face: it must reach a font that
    // really has the glyphs (index 0 is the missing-glyph box).
    for (const char* face : {"黑体", "宋体"}) {
        QFont font(QString::fromUtf8(face));
        font.setPixelSize(14);
        const QRawFont raw = QRawFont::fromFont(font);
        const QList<quint32> glyphs = raw.glyphIndexesForString("检尺长合计");
        QVERIFY2(!glyphs.contains(0u), face);
    }

    m_grid->setFontName(0, 0, 5, 3, "黑体");
    m_grid->setFontSize(0, 0, 5, 3, 14);
    m_grid->setFontBold(0, 0, 0, 3, true);
    m_grid->setCentered(0, 0, 5, 3);
    m_grid->setText(1, 0, "杉木原木");
    m_grid->setText(1, 1, "=3.1930立方");
    m_grid->setTextColor(1, 1, 1, 1, csb::Rgb(255, 0, 0));
    m_grid->setBackgroundColor(2, 0, 2, 3, csb::Rgb(192, 192, 192));
    m_grid->merge(3, 1, 3, 2);
    m_grid->setText(3, 1, "合并单元格");
    m_grid->setCurrentCell(2, 2);
    const QImage shot = m_view->grab().toImage();
    QVERIFY(!shot.isNull());
    // Grid lines in their colour, red text where set.
    const QPoint origin = m_view->viewport()->pos();
    const QRect plain = m_view->cellRect(1, 0).translated(origin);
    QCOMPARE(shot.pixelColor(plain.right(), plain.center().y()), QColor(0x80, 0x80, 0x80));
    bool red = false;
    const QRect redCell = m_view->cellRect(1, 1).translated(origin);
    for (int y = redCell.top(); y < redCell.bottom() && !red; ++y)
        for (int x = redCell.left(); x < redCell.right() && !red; ++x) {
            const QColor c = shot.pixelColor(x, y);
            red = c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    QVERIFY(red);
    if (const QByteArray dir = qgetenv("CSB_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + "/gridview.png");
}

void GridViewTest::addedRowsAndTheCursorScrollIntoView() {
    for (int i = 0; i < 30; ++i) m_grid->appendRow();
    const int last = m_grid->rowCount() - 1;
    QTRY_VERIFY(rowShows(last));

    m_grid->setCurrentCell(1, 0);
    QTRY_VERIFY(rowShows(1));
    QVERIFY(!rowShows(last));

    // A page that moves the cursor to recalculate and takes it away again:
    // the row it went to still comes into view.
    m_grid->setCurrentCell(last, 3);
    m_grid->clearCurrentCell();
    QTRY_VERIFY(rowShows(last));
}

// Counts the paints a widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Columns exactly as wide as the viewport: a horizontal bar is needed only
// while a vertical one takes its room, and goes with it. A change that makes
// a bar unneeded hides it before the repaint it asked for.
void GridViewTest::scrollBarsShowOnlyWhileTheCellsNeedThem() {
    QScrollBar* across = m_view->horizontalScrollBar();
    QScrollBar* down = m_view->verticalScrollBar();
    const int room = m_view->viewport()->width();
    m_grid->setColumnWidth(3, room - 300);
    QTRY_VERIFY(!across->isVisible());

    for (int i = 0; i < 30; ++i) m_grid->appendRow();
    QTRY_VERIFY(down->isVisible());
    QTRY_VERIFY(across->isVisible());

    m_grid->setRowCount(6);
    QTRY_VERIFY(!down->isVisible());
    QTRY_VERIFY(!across->isVisible());
    QCOMPARE(across->maximum(), 0);
    QCOMPARE(m_view->viewport()->width(), room);

    m_grid->setColumnWidth(3, room - 250);
    QTRY_VERIFY(across->isVisible());
    QTest::qWait(50);
    PaintCounter barPaints;
    PaintCounter cellPaints;
    across->installEventFilter(&barPaints);
    m_view->viewport()->installEventFilter(&cellPaints);
    m_grid->setColumnWidth(3, room - 300);
    QTRY_VERIFY(cellPaints.paints > 0);
    QTest::qWait(50);
    QVERIFY(!across->isVisible());
    QCOMPARE(barPaints.paints, 0);
}

void GridViewTest::textTooWideShrinksThenIsCutAtItsEnd() {
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(14);
    font.setBold(true);
    const QString total = QStringLiteral("=153.3180立方");
    const int full = QFontMetrics(font).horizontalAdvance(total);

    const csb::paint::FittedText fits = csb::paint::FitText(total, font, full);
    QVERIFY(fits.whole);
    QCOMPARE(fits.text, total);
    QCOMPARE(fits.font.pixelSize(), 14);

    // A little too narrow: smaller, every character kept.
    const csb::paint::FittedText smaller = csb::paint::FitText(total, font, full - 8);
    QVERIFY(!smaller.whole);
    QCOMPARE(smaller.text, total);
    QVERIFY(smaller.font.pixelSize() < 14);
    QVERIFY(smaller.font.pixelSize() >= csb::paint::kSmallestCellTextPixels);
    QVERIFY(QFontMetrics(smaller.font).horizontalAdvance(smaller.text) <= full - 8);

    // Far too narrow: the smallest size, cut at the end, never at the start.
    const csb::paint::FittedText cut = csb::paint::FitText(total, font, full / 3);
    QCOMPARE(cut.font.pixelSize(), csb::paint::kSmallestCellTextPixels);
    QVERIFY(cut.text.startsWith(QStringLiteral("=1")));
    QVERIFY(cut.text.endsWith(QChar(0x2026)));
}

// On paper the cell and its font are both scaled up; a total too wide for
// its column must shrink there as on screen, not run out of its cell.
void GridViewTest::paperCellsFitTheirTextsAtThePapersScale() {
    constexpr int kScale = 4;
    csb::Grid grid;
    grid.setRowCount(1);
    grid.setColumnCount(1);
    grid.setText(0, 0, "=153.3180立方");
    grid.setFontSize(0, 0, 0, 0, 14);
    grid.setFontBold(0, 0, 0, 0, true);
    grid.setCentered(0, 0, 0, 0);

    const QRect cell(0, 0, 60 * kScale, 25 * kScale);
    // The ink of the text, leaving out the grid lines on the cell's edges.
    auto inkColumns = [&](const csb::paint::CellStyle& style) {
        QImage image(cell.size() + QSize(40, 0), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        csb::paint::PaintCell(painter, grid, 0, 0, cell, style);
        painter.end();
        int left = image.width(), right = -1;
        for (int y = cell.top() + 2; y < cell.bottom() - 2; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (x != cell.right() && qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair{left, right};
    };
    csb::paint::CellStyle paper;
    paper.fontScale = kScale;
    paper.padding = 3 * kScale;
    // Qt clips a text at the room it is given: a text cut there has ink up to
    // both sides of that room.
    const int roomLeft = cell.left() + paper.padding, roomRight = cell.right() - paper.padding;
    const auto [left, right] = inkColumns(paper);
    QVERIFY2(right > left && left > roomLeft + 1 && right < roomRight - 1,
             qPrintable(QStringLiteral("ink from %1 to %2").arg(left).arg(right)));

    paper.fitText = false;
    const auto [clippedLeft, clippedRight] = inkColumns(paper);
    QVERIFY2(clippedLeft <= roomLeft + 1 && clippedRight >= roomRight - 1,
             qPrintable(QStringLiteral("ink from %1 to %2").arg(clippedLeft).arg(clippedRight)));
}

void GridViewTest::wideTextAndNotesBecomeTooltips() {
    m_grid->setFontSize(0, 0, 5, 3, 14);
    m_grid->setColumnWidth(1, 60);
    m_grid->setText(1, 1, "-码费147.64元");
    m_grid->setText(1, 2, "4");
    m_grid->setText(2, 2, "5o");
    m_view->setCellNote([this](int row, int column) -> std::optional<std::string> {
        if (column == 2 && m_grid->text(row, column) == "5o") return "按 5 算";
        return std::nullopt;
    });
    QCOMPARE(m_view->toolTipAt(centre(1, 1)), QString("-码费147.64元"));
    QCOMPARE(m_view->toolTipAt(centre(1, 2)), QString());
    QCOMPARE(m_view->toolTipAt(centre(2, 2)), QString("按 5 算"));
    m_grid->setColumnWidth(1, 300);
    m_view->refresh();
    QCOMPARE(m_view->toolTipAt(centre(1, 1)), QString());
}

void GridViewTest::notedCellsAreDrawnInTheWarningColour() {
    m_grid->setText(2, 1, "1,200");
    m_view->setCellNote([](int row, int column) -> std::optional<std::string> {
        if (row == 2 && column == 1) return "按 1 算";
        return std::nullopt;
    });
    const QImage shot = m_view->grab().toImage();
    const QPoint origin = m_view->viewport()->pos();
    const QRect noted = m_view->cellRect(2, 1).translated(origin);
    const QRect plain = m_view->cellRect(2, 2).translated(origin);
    // Near the cell's corner, away from its text.
    QCOMPARE(shot.pixelColor(noted.left() + 3, noted.top() + 3), GridView::noteColor());
    QVERIFY(shot.pixelColor(plain.left() + 3, plain.top() + 3) != GridView::noteColor());
}

void GridViewTest::onlyLinesAreDeletedByMenuAndCtrlDelete() {
    // Rows 1 to 4 are lines; row 5 stands for a totals row.
    for (int r = 1; r < 6; ++r) m_grid->setText(r, 0, "行" + std::to_string(r));
    std::vector<int> deleted;
    m_view->setLineDeletion([this](int row) { return row >= 1 && row <= m_grid->rowCount() - 2; },
                            [&](int row) {
                                deleted.push_back(row);
                                m_grid->deleteRow(row);
                                return true;
                            });
    click(2, 1);
    key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(deleted, std::vector<int>{2});
    QCOMPARE(m_grid->text(2, 0), "行3");
    click(4, 1);  // the totals row now
    key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(deleted, std::vector<int>{2});

    // The context menu of a line offers "删除此行"; of the totals row, greyed.
    auto rightClick = [this](int row, bool choose) {
        bool offered = false;
        QTimer::singleShot(0, [&offered, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            QCOMPARE(menu->actions().size(), 1);
            QAction* action = menu->actions().front();
            QCOMPARE(action->text(), QString("删除此行"));
            offered = action->isEnabled();
            if (choose && offered) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre(row, 1),
                                m_view->viewport()->mapToGlobal(centre(row, 1)));
        QApplication::sendEvent(m_view->viewport(), &event);
        return offered;
    };
    QVERIFY(rightClick(1, true));
    QCOMPARE(deleted, (std::vector<int>{2, 1}));
    QCOMPARE(m_grid->text(1, 0), "行3");
    QVERIFY(!rightClick(m_grid->rowCount() - 1, true));
    QCOMPARE(deleted, (std::vector<int>{2, 1}));
}

QTEST_MAIN(GridViewTest)
#include "gridview_test.moc"
