// The table settings window offscreen, opened with the real "设置表格" button:
// modal and ownerless at its place, the main window's timers running while
// it is open, every control where it belongs, typing restyling the list at
// once, its buttons reaching the dialog's commands, and closing changing
// nothing.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "../ProgramWindow.h"
#include "gui/SettingsDialog.h"

using csb::gui::SettingsDialog;

// Every test opens the dialog through the real button on a program window made fresh for it, and
// acts on the dialog from inside the click's modal wait.
class SettingsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensModalWithoutOwnerWhileTheTimersRun();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void opensWithTheStoredTexts();
    void typingAFontSizeRestylesTheListAtOnce();
    void buttonsReachTheirCommandsAndEnterOrEscapeDoNothing();
    void closingChangesNothing();

private:
    // Clicks "设置表格" and runs `inside` once the dialog is up, then closes
    // it as its close box does. Returns when the click has returned.
    void whileOpen(const std::function<void(SettingsDialog&)>& inside);

    // Searches all descendants of the dialog by object name. The names are ASCII, so Latin-1
    // conversion is enough.
    template <typename W>
    static W* child(SettingsDialog& dialog, const char* name) {
        return dialog.findChild<W*>(QString::fromLatin1(name));
    }

    // Reads a key from the store the dialog writes to, so a test can tell whether an edit was
    // saved.
    QString stored(const char* key) const { return QString::fromStdString(m_program->settings.read(key)); }
    // Reads the whole settings file as raw bytes, so a before-and-after comparison catches any
    // write at all, not only a changed value.
    std::string fileBytes() const {
        std::ifstream in(m_program->settings.path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    csb::Workbench& bench() { return m_program->bench; }

    // Bundles the settings, workbench, desktop and window that the tests reach through bench(),
    // stored() and m_program.
    std::unique_ptr<csb::test::ProgramWindow> m_program;
};

void SettingsDialogTest::init() {
    m_program = std::make_unique<csb::test::ProgramWindow>();
    // Waits until the window is exposed, so clicks on its buttons reach real on-screen widgets.
    QVERIFY(QTest::qWaitForWindowExposed(m_program->window.get()));
}

void SettingsDialogTest::cleanup() { m_program.reset(); }

// The click does not return while the modal dialog is open, so the timer started before it is the
// only way to act on the dialog. `ran` is set only after `inside` has run, and after the click the
// test requires that no modal widget is left.
void SettingsDialogTest::whileOpen(const std::function<void(SettingsDialog&)>& inside) {
    bool ran = false;
    // Polls, since the dialog shows only once the click's handler runs.
    QTimer poll;
    poll.setInterval(10);
    int tries = 0;
    // Captures locals by reference. That holds because `poll` is destroyed at the end of this
    // function, which ends its connection too.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
        // Tries up to 500 times at 10 ms, about five seconds, before giving up; `ran` then stays
        // false and the QVERIFY below fails.
        if (dialog == nullptr && ++tries < 500) return;
        poll.stop();
        if (dialog == nullptr) return;
        inside(*dialog);
        ran = true;
        // Closing ends the dialog's modal wait, which lets the click above return.
        dialog->close();
    });
    poll.start();
    QTest::mouseClick(m_program->window->settingsButton(), Qt::LeftButton);
    poll.stop();
    QVERIFY(ran);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// While the dialog is up, the test checks its title, that it has no parent, that it is application
// modal, and its 320×235 size at (50, 50).
void SettingsDialogTest::opensModalWithoutOwnerWhileTheTimersRun() {
    QTimer* hint = m_program->window->hintTimer();
    bool tickedWhileOpen = false;
    connect(hint, &QTimer::timeout, this, [&] {
        if (qobject_cast<SettingsDialog*>(QApplication::activeModalWidget())) tickedWhileOpen = true;
    });
    whileOpen([&](SettingsDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("表格设置 列宽请直接在表格头处拖、拉"));
        QVERIFY(dialog.parentWidget() == nullptr);
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog.size(), QSize(320, 235));
        QCOMPARE(dialog.pos(), QPoint(50, 50));

        // The main window takes no input meanwhile (the click goes the way
        // of the window system's, which the modal dialog blocks)...
        csb::gui::MainWin& window = *m_program->window;
        QPushButton* precise = window.preciseButton();
        // The point is mapped into window coordinates because the click is sent to the top-level
        // QWindow, not to the button.
        const QPoint at = precise->mapTo(&window, precise->rect().center());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(!bench().precise());
        // ...but its timers tick.
        hint->start(1);
        QTRY_VERIFY(tickedWhileOpen);
        QVERIFY(dialog.isVisible());
    });
    // After the dialog closes, the hint timer is expected to be back at 3000 ms, not the 1 ms set
    // above.
    QCOMPARE(hint->interval(), 3000);

    // Closed, the same click reaches the button again.
    csb::gui::MainWin& window = *m_program->window;
    QPushButton* precise = window.preciseButton();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      precise->mapTo(&window, precise->rect().center()));
    QVERIFY(bench().precise());
}

// Each row's tag is a control's object name, and controlsAtTheirPlaces looks that name up with
// currentDataTag. The rectangles are in dialog coordinates.
void SettingsDialogTest::controlsAtTheirPlaces_data() {
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    auto row = [](const char* name, QRect place, const char* caption) {
        QTest::newRow(name) << place << QString::fromUtf8(caption);
    };
    row("logGroup", {20, 22, 264, 50}, "原木表格框设置");
    row("sawnGroup", {20, 74, 264, 48}, "锯材表格框设置");
    row("reportGroup", {20, 124, 264, 48}, "报表表格框设置");
    const char* lists[] = {"log", "sawn", "report"};
    // Each list's controls sit 19 px below the top of their group: 22 + 19 = 41, 74 + 19 = 93 and
    // 124 + 19 = 143.
    const int tops[] = {41, 93, 143};
    // The three lists share their x positions, widths and captions, so only the name prefix and
    // the top change.
    for (int i = 0; i < 3; ++i) {
        const std::string list = lists[i];
        const int top = tops[i];
        row((list + "FaceLabel").c_str(), {28, top, 33, 20}, "字体：");
        row((list + "FaceBox").c_str(), {61, top, 39, 20}, "黑体");
        row((list + "SizeLabel").c_str(), {103, top, 56, 20}, "字体大小：");
        row((list + "SizeBox").c_str(), {159, top, 39, 20}, "");
        row((list + "RowHeightLabel").c_str(), {203, top, 33, 20}, "行高：");
        row((list + "RowHeightBox").c_str(), {236, top, 39, 20}, "");
    }
    row("defaultFontsButton", {6, 180, 64, 24}, "默认字体");
    row("defaultRowHeightsButton", {84, 180, 64, 24}, "默认行高");
    row("defaultWidthsButton", {162, 180, 64, 24}, "默认列宽");
    row("allDefaultsButton", {242, 180, 64, 24}, "全部默认");
    row("explainButton", {242, 1, 64, 24}, "说明");
}

void SettingsDialogTest::controlsAtTheirPlaces() {
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    whileOpen([&](SettingsDialog& dialog) {
        auto* widget = child<QWidget>(dialog, QTest::currentDataTag());
        QVERIFY(widget != nullptr);
        QVERIFY(widget->isVisible());
        // Maps the widget's origin through any group box parents, so the place is compared in the
        // dialog's own coordinates.
        QCOMPARE(QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size()), place);
        QString shown;
        // The caption comes from the first type that matches. A widget of none of these types
        // leaves it empty.
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            shown = group->title();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            shown = edit->text();
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            shown = button->text();
        QCOMPARE(shown, caption);
    });
}

// The values are written before opening, so the boxes must show the stored texts. The log face,
// which was never written, shows the default face. The sawn and report grids already carry the
// stored face and row height while the dialog is open.
void SettingsDialogTest::opensWithTheStoredTexts() {
    m_program->settings.write("锯材字体", "宋体");
    m_program->settings.write("报表行高", "44");
    whileOpen([&](SettingsDialog& dialog) {
        QCOMPARE(child<QLineEdit>(dialog, "sawnFaceBox")->text(), QString("宋体"));
        QCOMPARE(child<QLineEdit>(dialog, "reportRowHeightBox")->text(), QString("44"));
        QCOMPARE(child<QLineEdit>(dialog, "logFaceBox")->text(), QString("黑体"));
        QCOMPARE(bench().sawnGrid.cell(1, 1).font->faceName, std::string("宋体"));
        QCOMPARE(bench().reportGrid.rowHeight(0), 44);
    });
}

// Each keystroke applies at once. After '1' the log list's font is 1 px and stored as "1", and
// after '8' it is 18 and stored as "18", with no button press in between.
void SettingsDialogTest::typingAFontSizeRestylesTheListAtOnce() {
    whileOpen([&](SettingsDialog& dialog) {
        QLineEdit* box = child<QLineEdit>(dialog, "logSizeBox");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_1);
        QCOMPARE(bench().logGrid.cell(1, 2).font->pixelSize(), 1);
        QCOMPARE(stored("原木字体大小"), QString("1"));
        QTest::keyClick(box, Qt::Key_8);
        QCOMPARE(bench().logGrid.cell(1, 2).font->pixelSize(), 18);
        QCOMPARE(stored("原木字体大小"), QString("18"));
        // The input row keeps its own look.
        QCOMPARE(bench().inputGrid.cell(1, 2).font->pixelSize(), 14);

        // Chinese arrives as an input method's commit.
        QLineEdit* face = child<QLineEdit>(dialog, "reportFaceBox");
        face->setFocus();
        // Selecting all first makes the commit replace the box's whole text, not insert into it.
        face->selectAll();
        // A commit event inserts text the way an input method does, which single key clicks cannot
        // do for these characters.
        QInputMethodEvent commit;
        commit.setCommitString(QString("宋体"));
        QApplication::sendEvent(face, &commit);
        QCOMPARE(bench().reportGrid.cell(0, 0).font->faceName, std::string("宋体"));
        QCOMPARE(stored("报表字体"), QString("宋体"));
    });
}

// The dialog stays open after Return and Escape. The typed 50 has reached the grid and the store,
// and a font key never written still reads empty.
void SettingsDialogTest::buttonsReachTheirCommandsAndEnterOrEscapeDoNothing() {
    whileOpen([&](SettingsDialog& dialog) {
        // Enter in a box presses no button (none of them may reset what was
        // just typed), and Escape does not close the dialog.
        QLineEdit* box = child<QLineEdit>(dialog, "sawnRowHeightBox");
        box->setFocus();
        QTest::keyClicks(box, "50");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(bench().sawnGrid.rowHeight(1), 50);
        QCOMPARE(stored("锯材行高"), QString("50"));
        QCOMPARE(stored("原木字体"), QString());

        // Setting the width to 0 first makes the restored 156 visible, both in the grid and as the
        // stored value.
        bench().logGrid.setColumnWidth(7, 0);
        QTest::mouseClick(child<QPushButton>(dialog, "defaultWidthsButton"), Qt::LeftButton);
        QCOMPARE(bench().logGrid.columnWidth(7), 156);
        QCOMPARE(stored("原木表格列宽7"), QString("156"));

        QTest::mouseClick(child<QPushButton>(dialog, "defaultRowHeightsButton"), Qt::LeftButton);
        QCOMPARE(box->text(), QString("30"));
        QCOMPARE(bench().sawnGrid.rowHeight(1), 30);

        // A value set by setText is not applied, so the default-fonts button is what brings back
        // the shown default face and the report size 14.
        child<QLineEdit>(dialog, "logFaceBox")->setText("x");  // shown only: not typed
        QTest::mouseClick(child<QPushButton>(dialog, "defaultFontsButton"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(dialog, "logFaceBox")->text(), QString("黑体"));
        QCOMPARE(child<QLineEdit>(dialog, "reportSizeBox")->text(), QString("14"));
        QCOMPARE(stored("报表字体大小"), QString("14"));

        // The appended digit is discarded, because all defaults puts the box back to 30.
        QTest::keyClicks(box, "9");
        QTest::mouseClick(child<QPushButton>(dialog, "allDefaultsButton"), Qt::LeftButton);
        QCOMPARE(box->text(), QString("30"));

        // The explain button posts exactly one message, the first one in this test.
        QTest::mouseClick(child<QPushButton>(dialog, "explainButton"), Qt::LeftButton);
        QCOMPARE(m_program->desktop.messages.size(), std::size_t{1});
        QCOMPARE(m_program->desktop.messages[0].caption, std::string("表格设置说明"));
    });
}

// The snapshot is taken inside the dialog after typing 45, so any save or revert on closing would
// show up as a difference.
void SettingsDialogTest::closingChangesNothing() {
    std::string bytes;
    std::vector<csb::Grid> lists;
    whileOpen([&](SettingsDialog& dialog) {
        QLineEdit* box = child<QLineEdit>(dialog, "logRowHeightBox");
        box->setFocus();
        QTest::keyClicks(box, "45");
        bytes = fileBytes();
        // Copies the four grids by value, so later changes to the workbench cannot alter the
        // snapshot.
        lists = {bench().inputGrid, bench().logGrid, bench().sawnGrid, bench().reportGrid};
    });
    QCOMPARE(fileBytes(), bytes);
    const csb::Grid* now[] = {&bench().inputGrid, &bench().logGrid, &bench().sawnGrid, &bench().reportGrid};
    for (int i = 0; i < 4; ++i) QVERIFY(now[i]->sameContent(lists[static_cast<std::size_t>(i)]));
    // The typed height is still in effect after closing: closing neither reverts it nor writes
    // anything.
    QCOMPARE(bench().logGrid.rowHeight(1), 45);
}

QTEST_MAIN(SettingsDialogTest)
#include "settingsdialog_test.moc"
