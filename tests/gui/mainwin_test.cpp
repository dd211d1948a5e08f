// The main window offscreen: its title and size, every control at its place
// with its caption, the company box storing each change, the precise button,
// the timers, the export buttons, and the Qt desktop's filters, input box and
// save dialog.

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "../TestDrive.h"
#include "gui/GridView.h"
#include "gui/InputBox.h"
#include "gui/MainWin.h"
#include "gui/Program.h"
#include "gui/QtDesktop.h"
#include "pagekit/Instructions.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "pagekit/texts.h"
#include "workbench/Workbench.h"

using csb::gui::MainWin;

// Qt Test fixture for the main window. QtTest runs init before each test function and each data
// row, and cleanup after it, so every slot gets a fresh window over a fresh Workbench, settings
// store and scripted desktop.
class MainWinTest : public QObject {
    Q_OBJECT

private slots:
    // Builds each object on the one before it, shows the window, then starts it, and waits until
    // the window is exposed so that geometry checks see widgets that have been laid out.
    void init();
    void cleanup();

    void titleAndSize();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void pageCaptionsAndTips();
    void typingIntoTheCompanyBoxStoresEachChange();
    void programTextShowsWithoutComingBackAsTyping();
    void preciseButtonToggles();
    void timersRunWithTheWorkbenchIntervals();
    void clearInputButtonEmptiesTheInputRow();
    void fileFiltersInQtForm_data();
    void fileFiltersInQtForm();
    void inputBoxAnswersOrCancels();
    void exportButtonsWriteTheirPagesGrids();
    void saveDialogForAWorkbook();
    void listsStretchWithTheWindow();
    void theFirstPaintHasNoScrollBarTheListsDoNotNeed();
    void closingAsksWhileAListIsUnsaved();
    void questionBoxGivesTheAnswerChosen();
    void fileDialogStartsInTheFolderAsked();
    void helpWindowShowsTheDocument();
    void qtDialogsSpeakChinese();

private:
    // Reads the raw value the settings store holds for a key. Tests use it to see what the
    // window's changes wrote through the Workbench.
    QString stored(const char* key) const { return QString::fromStdString(m_settings->read(key)); }

    // Declared in construction order; cleanup resets them in the reverse order.
    std::unique_ptr<csb::test::TestDrive> m_drive;
    std::unique_ptr<csb::SettingsStore> m_settings;
    std::unique_ptr<csb::ScriptedDesktop> m_desktop;
    // Built from the settings store and the scripted desktop, so it must not outlive either of
    // them.
    std::unique_ptr<csb::Workbench> m_bench;
    std::unique_ptr<MainWin> m_window;
};

void MainWinTest::init() {
    m_drive = std::make_unique<csb::test::TestDrive>();
    m_settings = std::make_unique<csb::SettingsStore>(csb::SettingsStore::DefaultPath());
    m_desktop = std::make_unique<csb::ScriptedDesktop>();
    m_bench = std::make_unique<csb::Workbench>(*m_settings, *m_desktop);
    m_window = std::make_unique<MainWin>(*m_bench);
    m_window->show();
    m_window->start(42);
    // A failed check in init fails the test function before its body runs, so no test measures a
    // window that was never shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void MainWinTest::cleanup() {
    // The window draws the Workbench, so it goes first.
    m_window.reset();
    m_bench.reset();
    // The desktop and the settings go only after the Workbench built from them has gone, and the
    // drive goes last.
    m_desktop.reset();
    m_settings.reset();
    m_drive.reset();
}

// The window opens at 800x600 at (50,50), the tab widget covers its whole client area, and the
// first page is selected.
void MainWinTest::titleAndSize() {
    QCOMPARE(m_window->windowTitle(), QString("材算宝 v3.9脱机版"));
    QCOMPARE(m_window->size(), QSize(800, 600));
    QCOMPARE(m_window->pos(), QPoint(50, 50));
    QCOMPARE(m_window->tabs()->geometry(), QRect(0, 0, 800, 600));
    QCOMPARE(m_window->tabs()->currentIndex(), 0);
}

// Each row's tag is the objectName of the widget to check, and its place is given in window
// coordinates. Grids carry an empty caption because the check reads no text from them.
void MainWinTest::controlsAtTheirPlaces_data() {
    QTest::addColumn<int>("page");  // -1: the top row
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");

    auto row = [](const char* name, int page, QRect place, const char* caption) {
        QTest::newRow(name) << page << place << QString::fromUtf8(caption);
    };
    // Top-row controls use page -1: they are visible on every page, so no tab is selected. This
    // label's top lies one pixel above the window's origin, and the comparison is exact.
    row("companyLabel", -1, {231, -1, 64, 23}, "制表单位：");
    // The box's text when the window opens. The typing test appends "ab" to this same text.
    row("companyBox", -1, {290, 2, 230, 20}, "duzezura");
    row("preciseButton", -1, {525, 2, 63, 19}, "精确计算");
    row("settingsButton", -1, {593, 2, 63, 19}, "设置表格");
    row("updateButton", -1, {661, 2, 63, 19}, "检查更新");

    // Page 0 rows: the place includes the tab bar's height, which is why the grid starts at y 24
    // and not at 0.
    row("inputGrid", 0, {0, 24, 520, 56}, "");
    row("logGrid", 0, {0, 110, 792, 460}, "");
    row("logClearInputButton", 0, {521, 23, 65, 25}, "清空输入");
    row("logClearListButton", 0, {521, 54, 65, 25}, "清空列表");
    row("logOpenButton", 0, {590, 23, 65, 25}, "打开");
    row("logSaveButton", 0, {589, 54, 65, 25}, "保存");
    row("logPrintButton", 0, {659, 23, 65, 25}, "打印");
    row("logHelpButton", 0, {659, 54, 65, 25}, "使用说明");
    row("logExportButton", 0, {728, 23, 65, 56}, "导出到Execl");
    row("logCustomerLabel", 0, {529, 87, 64, 16}, "客户单位：");
    row("logCustomerBox", 0, {588, 86, 204, 20}, "收购柯老板原杉木");
    row("logHint", 0, {2, 89, 530, 12},
        "学会使用回车键，更快速、更方便！光标在单价上时回车计算结果！输入错误直接下框修改！");

    // Page 1 rows are checked after the second tab is selected; their places are still measured
    // from the window's origin and not from the page.
    row("sawnGrid", 1, {2, 80, 790, 491}, "");
    row("sawnAddRowButton", 1, {4, 26, 72, 25}, "增加行");
    row("sawnPrintButton", 1, {120, 26, 72, 25}, "打印");
    row("sawnClearButton", 1, {236, 26, 72, 25}, "清空数据");
    row("sawnOpenButton", 1, {352, 26, 72, 25}, "打开");
    row("sawnSaveButton", 1, {468, 26, 72, 25}, "保存");
    row("sawnExportButton", 1, {587, 26, 104, 25}, "导出到Execl");
    row("sawnHelpButton", 1, {718, 26, 72, 25}, "使用说明");
    row("sawnCustomerLabel", 1, {541, 58, 64, 16}, "客户单位：");
    row("sawnCustomerBox", 1, {602, 55, 190, 20}, "调柯老板杉木锯材");
    row("sawnHint", 1, {5, 60, 520, 13},
        "学会使用快捷键，更快速、更方便！回车键切换列、Tab键切换行！输入错误直接双击修改！");

    // Page 2 rows.
    row("reportGrid", 2, {0, 56, 794, 520}, "");
    row("reportReceiptButton", 2, {5, 26, 91, 25}, "制作收货报表");
    row("reportTransferButton", 2, {119, 26, 91, 25}, "制作调货报表");
    row("reportPrintButton", 2, {233, 26, 65, 25}, "打印");
    row("reportClearButton", 2, {321, 26, 65, 25}, "清空数据");
    row("reportOpenButton", 2, {409, 26, 65, 25}, "打开");
    row("reportSaveButton", 2, {497, 26, 65, 25}, "保存");
    row("reportExportButton", 2, {587, 26, 104, 25}, "导出到Execl");
    row("reportHelpButton", 2, {718, 26, 72, 25}, "使用说明");
}

// Looks up the widget by the data tag, then checks that it is visible, checks its window-relative
// rectangle and checks its text.
void MainWinTest::controlsAtTheirPlaces() {
    QFETCH(int, page);
    QFETCH(QRect, place);
    QFETCH(QString, caption);

    // For example, the "sawnGrid" row selects tab 1. A top-row row leaves whichever tab is
    // current, which is 0 after init.
    if (page >= 0) m_window->tabs()->setCurrentIndex(page);
    // Lets the tab switch show the page and lay it out before the widget's visibility and place
    // are read.
    QApplication::processEvents();
    auto* widget = m_window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget != nullptr);
    QVERIFY(widget->isVisible());
    // The origin is mapped up to the window and joined with the widget's size. For example,
    // logGrid must come out as (0,110) with size 792x460.
    QCOMPARE(QRect(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size()), place);

    QString shown;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        shown = button->text();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        shown = label->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        shown = edit->text();
    else
        QVERIFY(qobject_cast<csb::gui::GridView*>(widget) != nullptr);
    QCOMPARE(shown, caption);
}

// The three pages in order, each with its caption and tooltip, followed by the tooltips of the
// top-row buttons and the mapping from grid models to views.
void MainWinTest::pageCaptionsAndTips() {
    QTabWidget* tabs = m_window->tabs();
    QCOMPARE(tabs->count(), 3);
    const char* captions[] = {"原木材积计算", "锯材材积计算", "报表"};
    const char* tips[] = {"原木材积、价格计算", "锯材材积、价格计算", "查看月收货量、制作月报表"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tabs->tabText(i), QString::fromUtf8(captions[i]));
        QCOMPARE(tabs->tabToolTip(i), QString::fromUtf8(tips[i]));
    }
    // The tabs end left of the top row, which sits beside them.
    QVERIFY(tabs->tabBar()->tabRect(2).right() < 231);
    QCOMPARE(m_window->preciseButton()->toolTip(), QString("价格精确到保留小数点后2位数(分)"));
    QCOMPARE(m_window->settingsButton()->toolTip(), QString("设置打印表格的字体与大小"));
    // Only the start of this tooltip is fixed. The text after the opening parenthesis is not
    // checked.
    QVERIFY(m_window->updateButton()->toolTip().startsWith(QString("进入官方下载最新版 (")));
    // The hidden work grid has no view.
    QVERIFY(m_window->viewOf(m_bench->workGrid) == nullptr);
    // The sawn grid model resolves to the view that the sawn page holds.
    QVERIFY(m_window->viewOf(m_bench->sawnGrid) == m_window->sawnPage().sawnGrid);
}

// Each edit counts as one change, and each change is written to the settings under the company
// key.
void MainWinTest::typingIntoTheCompanyBoxStoresEachChange() {
    QLineEdit* box = m_window->companyBox();
    int handled = 0;
    // Counted beside the page's own handler, which stores the text.
    m_bench->companyBox.onTextChanged.connect([&] { ++handled; });
    box->setFocus();
    // Moves the cursor to the end without selecting anything, so the typed keys append to the
    // box's initial text.
    box->end(false);

    QTest::keyClicks(box, "ab");
    // Two key clicks make two changes, so the stored text is the initial text followed by "ab".
    QCOMPARE(handled, 2);
    QCOMPARE(stored("制表单位"), QString("duzezuraab"));

    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    // Select-all followed by one Backspace is a single change that empties the box, so the count
    // is 3 and the stored value is empty.
    QCOMPARE(handled, 3);
    QCOMPARE(stored("制表单位"), QString(""));

    // Chinese arrives as an input method's commit: one change.
    QInputMethodEvent commit;
    commit.setCommitString(QString("柯老板木材厂"));
    // The whole committed string arrives in one event, so the count rises by exactly one, to 4,
    // and the Workbench's box holds the same text.
    QApplication::sendEvent(box, &commit);
    QCOMPARE(handled, 4);
    QCOMPARE(stored("制表单位"), QString("柯老板木材厂"));
    QCOMPARE(QString::fromStdString(m_bench->companyBox.text()), QString("柯老板木材厂"));
}

// Text set from the Workbench side shows in the widget. The handler runs exactly once, so the
// widget's own change is not fed back as a second edit, and the value is still stored under its
// key.
void MainWinTest::programTextShowsWithoutComingBackAsTyping() {
    int handled = 0;
    m_bench->logCustomerBox.onTextChanged.connect([&] { ++handled; });
    m_bench->logCustomerBox.setText("乙林场");
    QCOMPARE(m_window->logPage().customerBox->text(), QString("乙林场"));
    QCOMPARE(handled, 1);
    QCOMPARE(stored("收货客户单位"), QString("乙林场"));
}

// The precise button is checkable and starts unchecked. Each click flips both the button and the
// Workbench's precise flag.
void MainWinTest::preciseButtonToggles() {
    QPushButton* button = m_window->preciseButton();
    QVERIFY(button->isCheckable());
    QVERIFY(!button->isChecked());

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    QVERIFY(m_bench->precise());
    // After the first click the Workbench reports the sawn grid as focused.
    QCOMPARE(m_bench->focusedGrid(), &m_bench->sawnGrid);

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isChecked());
    QVERIFY(!m_bench->precise());
}

// The hint timer runs at a fixed 3000 ms, and the update and notice timers take their intervals
// from the Workbench. The hint and update timers are then made to tick.
void MainWinTest::timersRunWithTheWorkbenchIntervals() {
    QTimer* hint = m_window->hintTimer();
    QTimer* update = m_window->updateTimer();
    QTimer* notice = m_window->noticeTimer();
    QVERIFY(hint->isActive());
    QCOMPARE(hint->interval(), 3000);
    QCOMPARE(update->interval(), m_bench->updateTimerInterval());
    QCOMPARE(notice->interval(), m_bench->noticeTimerInterval());

    // Hurry each timer to its next tick: the tick handler runs and the timer
    // is armed again with the Workbench's interval.
    hint->start(1);
    QTRY_COMPARE(hint->interval(), 3000);
    const csb::Color log = m_bench->logHintColor();
    const QColor shown = m_window->logPage().hint->palette().color(QPalette::WindowText);
    // The hint's text colour on each page must equal the Workbench's colour, split into its red,
    // green and blue parts.
    QCOMPARE(shown, QColor(csb::RedOf(log), csb::GreenOf(log), csb::BlueOf(log)));
    const csb::Color sawn = m_bench->sawnHintColor();
    QCOMPARE(m_window->sawnPage().hint->palette().color(QPalette::WindowText),
             QColor(csb::RedOf(sawn), csb::GreenOf(sawn), csb::BlueOf(sawn)));

    update->start(1);
    // Waits until the interval is no longer 1, which shows that the tick has run and re-armed the
    // timer.
    QTRY_VERIFY(update->interval() != 1);
    QCOMPARE(update->interval(), m_bench->updateTimerInterval());
    QVERIFY(update->isActive());
    // The re-armed interval must lie between 60000 and 120000 ms, that is, between one and two
    // minutes.
    QVERIFY(update->interval() >= 60000 && update->interval() <= 120000);
}

// Puts "4" in cell (1,3) of the input grid, clicks the clear-input button, and expects the cell to
// be empty and focus to be on the input grid.
void MainWinTest::clearInputButtonEmptiesTheInputRow() {
    m_bench->inputGrid.setText(1, 3, "4");
    QTest::mouseClick(m_window->logPage().clearInput, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(m_bench->inputGrid.text(1, 3)), QString());
    QCOMPARE(m_bench->focusedGrid(), &m_bench->inputGrid);
    // Other commands come with their pages; their buttons are there already.
    QVERIFY(m_window->logPage().save->isEnabled());
}

// Filters are given as description|patterns pairs. A description that already shows its pattern is
// kept as it is. Otherwise " (patterns)" is added, with ';' turned into spaces. For example,
// "表格|*.xlsx;*.xls|全部|*.*" gives two entries, and an empty filter gives an empty list.
void MainWinTest::fileFiltersInQtForm_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("pattern already in the text")
        << QString("打开文件(*.Kv)|*.Kv") << QStringList{QString("打开文件(*.Kv)")};
    QTest::newRow("pattern added") << QString("报表|*.Kvy") << QStringList{QString("报表 (*.Kvy)")};
    QTest::newRow("two filters, several patterns")
        << QString("表格|*.xlsx;*.xls|全部|*.*")
        << QStringList{QString("表格 (*.xlsx *.xls)"), QString("全部 (*.*)")};
    QTest::newRow("empty") << QString() << QStringList{};
}

void MainWinTest::fileFiltersInQtForm() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    // The filter goes in as a std::string and comes back as the QStringList that a QFileDialog
    // takes.
    QCOMPARE(csb::gui::QtNameFilters(filter.toStdString()), expected);
}

// InputBox::ask is modal and blocks. The zero-delay timer is queued before ask is called and fires
// inside the box's own event loop, where it checks the captions and the default text, types, and
// presses a button.
void MainWinTest::inputBoxAnswersOrCancels() {
    auto answer = [](bool ok, const QString& typed) {
        QTimer::singleShot(0, [ok, typed] {
            auto* box = qobject_cast<csb::gui::InputBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            // The & before a letter marks the Alt mnemonic in a Qt button caption.
            QCOMPARE(box->okButton()->text(), QString("确认输入(&O)"));
            QCOMPARE(box->cancelButton()->text(), QString("取消(&C)"));
            QCOMPARE(box->edit()->text(), QString("2014年12月份收货清单报表"));
            box->edit()->setText(typed);
            (ok ? box->okButton() : box->cancelButton())->click();
        });
        // Returns the optional that ask produces: the edited text on OK, and empty on Cancel.
        return csb::gui::InputBox::ask(nullptr, "提示：", "请输入标题", "2014年12月份收货清单报表");
    };
    QCOMPARE(answer(true, "三月收货"), std::optional<QString>("三月收货"));
    // Cancel gives an empty optional even though text was typed first.
    QCOMPARE(answer(false, "三月收货"), std::optional<QString>());
}

// On each page, a path is queued for the scripted desktop's save dialog, the page's export button
// is clicked, and the export must write a non-empty file there and report success exactly once.
void MainWinTest::exportButtonsWriteTheirPagesGrids() {
    const struct {
        int page;
        const char* button;
    } buttons[] = {{0, "logExportButton"}, {1, "sawnExportButton"}, {2, "reportExportButton"}};
    for (const auto& b : buttons) {
        m_window->tabs()->setCurrentIndex(b.page);
        // The file is named after the button, for example root/logExportButton.xlsx, so the three
        // exports never overwrite each other.
        const std::filesystem::path file = m_drive->root() / (std::string(b.button) + ".xlsx");
        m_desktop->saveFileAnswers.push_back(file.string());
        // Cleared so that the single expected message belongs to this export alone.
        m_desktop->messages.clear();
        auto* button = m_window->findChild<QPushButton*>(b.button);
        QVERIFY2(button, b.button);
        QTest::mouseClick(button, Qt::LeftButton);
        // std::filesystem::file_size throws if no file exists, so a missing file fails here as
        // well as an empty one.
        QVERIFY2(std::filesystem::file_size(file) > 0, b.button);
        QCOMPARE(m_desktop->messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(m_desktop->messages[0].caption), QString("导出成功"));
    }
}

void MainWinTest::saveDialogForAWorkbook() {
    // The real dialog: it opens in the folder asked for, offers the one
    // filter and adds ".xlsx" to a name typed without an extension.
    const QString folder = QString::fromStdString(m_drive->root().string());
    QString title;
    QStringList filters;
    QString shownFolder;
    // Queued before saveFile blocks in the dialog. It records what the dialog shows, then picks a
    // name without an extension and accepts.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        shownFolder = dialog->directory().absolutePath();
        dialog->selectFile("账本");
        // accept is a slot, so calling it through the meta-object system behaves as if the Save
        // button had been pressed.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    csb::FileDialogRequest request;
    request.filter = csb::text::kExportFilter;
    request.defaultExtension = csb::text::kExportExtension;
    request.folder = folder.toStdString();
    csb::gui::QtDesktop desktop;
    const std::optional<std::string> chosen = desktop.saveFile(request);
    QCOMPARE(title, QFileDialog::tr("Save As"));  // Qt's own title, in the language loaded
    QCOMPARE(filters, QStringList{"Excel 文件(*.xlsx)"});
    QCOMPARE(shownFolder, folder);
    QVERIFY(chosen.has_value());
    // The folder asked for, plus the typed name, plus the default extension.
    QCOMPARE(QString::fromStdString(*chosen), folder + "/账本.xlsx");
}

// The window is enlarged by 200x150 on each page in turn. Grids must grow by exactly that amount
// and keep their origin, while other widgets keep their design rectangle. The window is then
// restored, and every widget must return to its design rectangle.
void MainWinTest::listsStretchWithTheWindow() {
    struct Placed {
        QWidget* widget;
        QRect design;
        bool stretches;
    };
    const Placed placed[] = {
        {m_window->logPage().logGrid, {0, 110, 792, 460}, true},
        {m_window->logPage().inputGrid, {0, 24, 520, 56}, false},
        {m_window->logPage().customerBox, {588, 86, 204, 20}, false},
        {m_window->sawnPage().sawnGrid, {2, 80, 790, 491}, true},
        {m_window->reportPage().reportGrid, {0, 56, 794, 520}, true},
        {m_window->preciseButton(), {525, 2, 63, 19}, false},
    };
    auto placeOf = [this](QWidget* w) { return QRect(w->mapTo(m_window.get(), QPoint(0, 0)), w->size()); };
    for (int page = 0; page < 3; ++page) {
        m_window->tabs()->setCurrentIndex(page);
        m_window->resize(1000, 750);
        QApplication::processEvents();
        for (const Placed& p : placed) {
            // Widgets on pages other than the current one are hidden and are skipped.
            if (!p.widget->isVisible()) continue;
            // adjusted moves only the right and bottom edges. For example, logGrid {0,110,792,460}
            // is expected at {0,110,992,610}.
            QCOMPARE(placeOf(p.widget), p.stretches ? p.design.adjusted(0, 0, 200, 150) : p.design);
        }
        m_window->resize(800, 600);
        QApplication::processEvents();
        for (const Placed& p : placed)
            if (p.widget->isVisible()) QCOMPARE(placeOf(p.widget), p.design);
    }
}

// The lists get their columns after the window is shown; a bar the columns
// needed before that must not be painted, not even once.
void MainWinTest::theFirstPaintHasNoScrollBarTheListsDoNotNeed() {
    // Drops the window that init built so that a new one can be watched from its very first paint.
    // The window goes before the Workbench it draws.
    m_window.reset();
    m_bench = std::make_unique<csb::Workbench>(*m_settings, *m_desktop);
    m_window = std::make_unique<MainWin>(*m_bench);
    // Counts Paint events on the watched objects. It returns false so that every event still
    // reaches its widget.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } barPaints, windowPaints;
    // The bars are collected before the window is shown; there must be at least one, or the check
    // below would prove nothing.
    const QList<QScrollBar*> bars = m_window->findChildren<QScrollBar*>();
    QVERIFY(!bars.isEmpty());
    // The filters are installed before show, so a paint during the first show is counted too.
    for (QScrollBar* bar : bars) bar->installEventFilter(&barPaints);
    m_window->installEventFilter(&windowPaints);
    m_window->show();
    m_window->start(42);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Waits for the window's first paint, then 50 ms more so that any later paints can arrive.
    QTRY_VERIFY(windowPaints.paints > 0);
    QTest::qWait(50);
    for (QScrollBar* bar : bars)
        QVERIFY2(!bar->isVisible(), qPrintable(bar->parent()->parent()->objectName()));
    QCOMPARE(barPaints.paints, 0);
}

// Closing with nothing typed asks no question. Once the sawn grid has text, each close asks, and
// the queued answers are used in order: the first refuses and the window stays open, the second
// accepts.
void MainWinTest::closingAsksWhileAListIsUnsaved() {
    QVERIFY(m_window->close());  // nothing typed: no question
    QVERIFY(m_desktop->questions.empty());
    m_window->show();

    m_bench->sawnGrid.setText(1, 0, "4");
    m_desktop->questionAnswers = {false, true};
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->close());
    QCOMPARE(m_desktop->questions.size(), size_t(2));
    // The first question's yes button text.
    QCOMPARE(QString::fromStdString(m_desktop->questions[0].yes), QString("关闭"));
}

// Uses the real QtDesktop. The queued timer clicks the button whose caption matches, so ask must
// return true for the yes caption and false for the no caption.
void MainWinTest::questionBoxGivesTheAnswerChosen() {
    csb::gui::QtDesktop desktop;
    auto answer = [&desktop](const char* button) {
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            QCOMPARE(box->windowTitle(), QString("提示："));
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(button)) b->click();
        });
        // The request gives the message, the title, the yes caption and the no caption; the title
        // is checked in the box above.
        return desktop.ask({"原木清单还没有保存", "提示：", "关闭", "不关闭"});
    };
    QVERIFY(answer("关闭"));
    QVERIFY(!answer("不关闭"));
}

// Rejecting the open dialog gives no file. The folder the dialog shows must equal the folder
// requested once both are made absolute.
void MainWinTest::fileDialogStartsInTheFolderAsked() {
    csb::gui::QtDesktop desktop;
    const QString folder = QString::fromStdString(m_drive->root().string());
    QString shownFolder;
    QTimer::singleShot(0, [&shownFolder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        shownFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    QCOMPARE(desktop.openFile({"标题", "打开文件(*.Kv)|*.Kv", "Kv", {}, folder.toStdString()}), std::nullopt);
    // QDir normalises the requested path in the same way the dialog's directory is normalised
    // before the comparison.
    QCOMPARE(shownFolder, QDir(folder).absolutePath());
}

// showHelp opens the document in a QTextBrowser that is its own top-level window. Anchors inside
// it scroll to their sections, and a second call reuses the same window.
void MainWinTest::helpWindowShowsTheDocument() {
    csb::gui::QtDesktop desktop;
    desktop.setWindow(m_window.get());
    desktop.showHelp(csb::InstructionsDocument());
    QTextBrowser* help = desktop.helpWindow();
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    QVERIFY(help->isWindow());
    QCOMPARE(help->windowTitle(), QString("材算宝使用说明"));
    QVERIFY(help->toPlainText().contains(QString("锯材计算使用说明")));
    // The section links lead to their sections.
    help->scrollToAnchor(QStringLiteral("report"));
    // The report section lies below the top of the document, so jumping to it must move the scroll
    // bar off 0.
    QVERIFY(help->verticalScrollBar()->value() > 0);
    desktop.showHelp(csb::InstructionsDocument());  // the same window again
    QCOMPARE(desktop.helpWindow(), help);
}

// Once the Chinese Qt texts are installed, Qt's own standard buttons show Chinese captions.
void MainWinTest::qtDialogsSpeakChinese() {
    QVERIFY(csb::gui::InstallQtChineseTexts());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QString("确定"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("取消"));
}

QTEST_MAIN(MainWinTest)
#include "mainwin_test.moc"
