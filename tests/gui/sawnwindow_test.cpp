// The sawn page in the window, offscreen: its buttons reach the page's
// commands, and keys typed into the sheet's view recalculate it.

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "../TestDrive.h"
#include "gui/GridView.h"
#include "gui/MainWin.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "workbench/Workbench.h"

using csb::gui::MainWin;

// Each test gets a fresh drive, settings, scripted desktop, workbench and window from init, and
// cleanup destroys them all, so no state carries from one test to the next.
class SawnWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsRunThePageCommands();
    void typingALineWithTheKeyboardComputesIt();

private:
    // Looks the button up by object name among all of the window's descendants, so the tests reach
    // the same widgets a user would click, and reports the missing name when the lookup fails.
    void click(const char* name) {
        auto* button = m_window->findChild<QPushButton*>(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Assertions read the workbench's sawn grid model rather than the widgets, so they check what
    // the page commands changed in the data itself.
    csb::Grid& sheet() { return m_bench->sawnGrid; }

    // Declared in the order init builds them; cleanup resets them in reverse, because each later
    // object holds references to earlier ones.
    std::unique_ptr<csb::test::TestDrive> m_drive;
    std::unique_ptr<csb::SettingsStore> m_settings;
    std::unique_ptr<csb::ScriptedDesktop> m_desktop;
    std::unique_ptr<csb::Workbench> m_bench;
    std::unique_ptr<MainWin> m_window;
};

// The settings and desktop must exist before the workbench, which takes references to both. The
// program directory points at the test drive so that saved files and the help page land where the
// test checks for them.
void SawnWindowTest::init() {
    m_drive = std::make_unique<csb::test::TestDrive>();
    m_settings = std::make_unique<csb::SettingsStore>(csb::SettingsStore::DefaultPath());
    m_desktop = std::make_unique<csb::ScriptedDesktop>();
    m_bench = std::make_unique<csb::Workbench>(*m_settings, *m_desktop);
    m_bench->setProgramDir(m_drive->root().string());
    m_window = std::make_unique<MainWin>(*m_bench);
    // The sawn tests work in tab index 1, selected before showing so the page is laid out and
    // visible when keys and clicks arrive.
    m_window->tabs()->setCurrentIndex(1);
    m_window->show();
    m_window->start(42);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes first because it refers to the workbench, and the workbench goes before the
// settings and desktop it refers to.
void SawnWindowTest::cleanup() {
    m_window.reset();
    m_bench.reset();
    m_desktop.reset();
    m_settings.reset();
    m_drive.reset();
}

// The sheet starts with 5 rows, as clearing shows. Adding one makes 6, and clearing goes back to
// 5. Opening the saved file brings back 6, which proves the save kept the added row.
void SawnWindowTest::buttonsRunThePageCommands() {
    click("sawnAddRowButton");
    QCOMPARE(sheet().rowCount(), 6);

    const std::string file = (m_drive->root() / "sheet.Kv").string();
    // The scripted desktop hands out this queued path when the save command asks for a file name,
    // so no dialog is shown.
    m_desktop->saveFileAnswers.push_back(file);
    click("sawnSaveButton");
    QVERIFY(std::filesystem::exists(file));

    click("sawnClearButton");
    QCOMPARE(sheet().rowCount(), 5);

    m_desktop->openFileAnswers.push_back(file);
    click("sawnOpenButton");
    QCOMPARE(sheet().rowCount(), 6);

    // Help is recorded by the desktop once and also writes the help page into the program
    // directory.
    click("sawnHelpButton");
    QCOMPARE(m_desktop->helpShown.size(), std::size_t{1});
    QVERIFY(std::filesystem::exists(m_drive->root() / "材算宝使用说明.html"));

    const std::string workbook = (m_drive->root() / "sheet.xlsx").string();
    m_desktop->saveFileAnswers.push_back(workbook);
    click("sawnExportButton");
    QVERIFY(std::filesystem::exists(workbook));
    // Export writes the workbook and posts exactly one message, the count the print check below
    // relies on.
    QCOMPARE(m_desktop->messages.size(), std::size_t{1});

    // Printing belongs to other code; here it changes nothing.
    click("sawnPrintButton");
    QCOMPARE(sheet().rowCount(), 6);
    QCOMPARE(m_desktop->messages.size(), std::size_t{1});
}

// Row 1 gets six fields, each ended by Return. The empty field sends only Return, leaving its cell
// blank and moving on. The expected 0.11664 equals 3.6 × 0.150 × 0.018 × 12, and 157 is 0.11664 ×
// 1350 = 157.464 rounded.
void SawnWindowTest::typingALineWithTheKeyboardComputesIt() {
    csb::gui::GridView* view = m_window->sawnPage().sawnGrid;
    view->setFocus();
    sheet().setCurrentCell(1, 0);
    // Keys go to the cell editor once typing has opened it.
    auto target = [view]() -> QWidget* {
        return view->editor()->isVisible() ? static_cast<QWidget*>(view->editor()) : view;
    };
    for (const char* field : {"3.6", "150", "18", "12", "", "1350"}) {
        for (const char* ch = field; *ch; ++ch) QTest::keyClick(target(), *ch);
        QTest::keyClick(target(), Qt::Key_Return);
    }
    // Tab after the last Return moves to the start of the next row, at row 2 and column 0.
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(sheet().currentRow(), 2);
    QCOMPARE(sheet().currentColumn(), 0);
    QCOMPARE(QString::fromStdString(sheet().text(1, 6)), QString("0.11664"));
    QCOMPARE(QString::fromStdString(sheet().text(1, 7)), QString("157"));
    QCOMPARE(QString::fromStdString(sheet().text(4, 7)), QString("=157元"));
}

QTEST_MAIN(SawnWindowTest)
#include "sawnwindow_test.moc"
