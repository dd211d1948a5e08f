// The print preview offscreen: page text and greyed buttons, paging, zoom
// limits, keys, the page jump and margins dialogs with their clamping, and
// printing to a PDF file read back with pdftotext.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "../TestDrive.h"
#include "gui/MainWin.h"
#include "gui/PrintDialogs.h"
#include "gui/PrintPreview.h"
#include "gui/Printing.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "paint/CellLook.h"
#include "tables/PageLayout.h"
#include "workbench/Workbench.h"

using csb::gui::MarginsDialog;
using csb::gui::PageJumpDialog;
using csb::gui::PrintPreview;

namespace {

// A list of `lines` rows under a header row, nine columns, the last hidden;
// 34 lines fill an A4 page with the default margins.
csb::Grid List(int lines) {
    // 1 + lines rows, with row 0 as the header. Under the default margins, 80 lines take three
    // pages (34, 34 and 12), 40 lines take two pages and 3 lines take one.
    csb::Grid grid(1 + lines, 9, 1, 0, 30, 88);
    // A width of 0 hides the ninth column.
    grid.setColumnWidth(8, 0);
    grid.setText(0, 0, "检尺长(m)");
    for (int r = 1; r <= lines; ++r) {
        grid.setText(r, 0, "4");
        // Each line carries a distinct number, 101 up to 100 + lines, which lets the PDF check
        // count every line exactly once.
        grid.setText(r, 1, std::to_string(100 + r));
    }
    grid.printSettings().title = "收购柯老板原杉木";
    return grid;
}

// Runs `act` on the dialog of type D once it is the active modal window,
// while the code under test waits in its exec().
template <typename D>
void WhenShown(std::function<void(D&)> act) {
    // act is captured by value because the timer fires after WhenShown has returned, inside the
    // exec loop of the dialog opened next.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            // Not shown: close whatever is modal so the test does not hang.
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        act(*dialog);
    });
}

// Focuses the spin box, selects its content and types, so the text replaces the old value and
// passes through the spin box's validation as a user's typing would.
void TypeInto(QSpinBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Runs an external tool, waits up to 20 s and returns its standard output decoded as UTF-8. If the
// tool cannot start, the output is empty and the caller's contains checks fail, printing that
// output.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// Every test gets a fresh temporary folder and a high-resolution A4 PDF printer whose output goes
// to out.pdf in that folder.
class PrintPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onePageGreysBothPageButtons();
    void pagingAndThePageText();
    void jumpDialogClampsToThePageCount();
    void marginsDialogClampsAndGivesDefaults();
    void marginsDialogOkStoresCancelKeeps();
    void zoomStopsAtItsLimitsAndOpensFittedToTheHeight();
    void keysScrollZoomPrintAndClose();
    void printsEveryPageToAPdf();
    void aPrinterThatCannotOpenIsReported();
    void printDialogOffersNoRangeSelectionOrFile();
    void chineseFacesHaveGlyphs();
    void printButtonsReachThePageCommands();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QPrinter> m_printer;
    csb::PrintOptions m_options;
};

void PrintPreviewTest::init() {
    // Installed before any font is built for painting.
    csb::paint::InstallFontSubstitutions();
    m_dir = std::make_unique<QTemporaryDir>();
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    // PrintGrid writes to this file, and the PDF test reads it back from the same path.
    m_printer->setOutputFileName(m_dir->filePath("out.pdf"));
    // Reset for each test, then given the footer font that every test prints with.
    m_options = {};
    m_options.footerFont.faceName = "黑体";
    m_options.footerFont.height = -14;
}

void PrintPreviewTest::cleanup() {
    // The printer is released before the temporary folder, which removes the files written there,
    // is deleted.
    m_printer.reset();
    m_dir.reset();
}

// Three lines fit on one page, so the label reads 1 / 1 and both paging buttons are greyed.
void PrintPreviewTest::onePageGreysBothPageButtons() {
    csb::Grid grid = List(3);
    PrintPreview preview(grid, m_options, *m_printer);
    preview.show();
    QCOMPARE(preview.windowTitle(), QString("打印预览"));
    QCOMPARE(preview.pageLabel()->text(), QString("1 / 1"));
    QVERIFY(!preview.previousButton()->isEnabled());
    QVERIFY(!preview.nextButton()->isEnabled());
    const QStringList captions = {"打印", "页边距", "打印设置", "上页", "下页", "到指定页",
                                  "放大", "缩小",   "等宽",     "等高", "退出"};
    const QList<QPushButton*> buttons = {
        preview.printButton(),    preview.marginsButton(),   preview.setupButton(),  preview.previousButton(),
        preview.nextButton(),     preview.jumpButton(),      preview.zoomInButton(), preview.zoomOutButton(),
        preview.fitWidthButton(), preview.fitHeightButton(), preview.exitButton()};
    // The captions and the buttons are listed in the same order, and index i pairs them.
    for (int i = 0; i < captions.size(); ++i) QCOMPARE(buttons[i]->text(), captions[i]);
}

// Eighty lines make three pages. Previous is greyed on the first page and Next on the last, and
// both are enabled in between.
void PrintPreviewTest::pagingAndThePageText() {
    csb::Grid grid = List(80);
    PrintPreview preview(grid, m_options, *m_printer);
    preview.show();
    QCOMPARE(preview.pageCount(), 3);
    QCOMPARE(preview.pageLabel()->text(), QString("1 / 3"));
    QVERIFY(!preview.previousButton()->isEnabled());
    preview.nextButton()->click();
    QCOMPARE(preview.pageLabel()->text(), QString("2 / 3"));
    QVERIFY(preview.previousButton()->isEnabled());
    QVERIFY(preview.nextButton()->isEnabled());
    preview.nextButton()->click();
    QCOMPARE(preview.currentPage(), 3);
    QVERIFY(!preview.nextButton()->isEnabled());
    preview.previousButton()->click();
    QCOMPARE(preview.pageLabel()->text(), QString("2 / 3"));
}

// The dialog starts at the current page. A typed number above the page count shows as that count,
// and a number of five digits inserted whole is refused. OK moves to the clamped page, 0 becomes
// 1, and Cancel keeps the current page.
void PrintPreviewTest::jumpDialogClampsToThePageCount() {
    csb::Grid grid = List(80);
    PrintPreview preview(grid, m_options, *m_printer);
    preview.show();

    QString typed, refused, prompt;
    int startedAt = 0;
    WhenShown<PageJumpDialog>([&](PageJumpDialog& dialog) {
        startedAt = dialog.field()->value();
        // The dialog's only label holds the prompt.
        prompt = dialog.findChild<QLabel*>()->text();
        TypeInto(dialog.field(), "5000");
        typed = dialog.field()->text();
        // A number beyond 9999 (pasted whole) is not taken at all.
        TypeInto(dialog.field(), "2");
        QLineEdit* edit = dialog.field()->findChild<QLineEdit*>();
        edit->selectAll();
        // Inserted as a single edit so that the whole five-digit number is validated at once and
        // rejected, leaving the earlier "2".
        edit->insert("12345");
        refused = dialog.field()->text();
        TypeInto(dialog.field(), "5000");
        dialog.okButton()->click();
    });
    preview.jumpButton()->click();
    QCOMPARE(startedAt, 1);
    QCOMPARE(prompt, QString("请输入欲跳转到页号:"));
    QCOMPARE(typed, QString("3"));
    QCOMPARE(refused, QString("2"));
    QCOMPARE(preview.currentPage(), 3);

    // Zero becomes 1; cancel keeps the page.
    WhenShown<PageJumpDialog>([&](PageJumpDialog& dialog) {
        TypeInto(dialog.field(), "0");
        typed = dialog.field()->text();
        dialog.cancelButton()->click();
    });
    // Opens the same dialog that the jump button opens.
    preview.jumpToPage();
    QCOMPARE(typed, QString("1"));
    QCOMPARE(preview.currentPage(), 3);
}

void PrintPreviewTest::marginsDialogClampsAndGivesDefaults() {
    // Seven values, one for each margin field. The Top field shows 5, so it reads the fifth entry
    // of this list.
    MarginsDialog dialog({1, 2, 3, 4, 5, 6, 7});
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("页边距设置(单位: 0.1毫米)"));
    QSpinBox* top = dialog.field(csb::margin::Top);
    QCOMPARE(top->value(), 5);
    TypeInto(top, "1200");
    // 1200 is beyond the field's maximum, so the text shows 999.
    QCOMPARE(top->text(), QString("999"));
    QCOMPARE(top->value(), 999);
    TypeInto(dialog.field(csb::margin::Gap), "-5");
    // A negative value ends as 0.
    QCOMPARE(dialog.field(csb::margin::Gap)->value(), 0);

    // Defaults fills in every field but does not close the dialog.
    dialog.defaultsButton()->click();
    QVERIFY(dialog.isVisible());
    const QList<int> order = {csb::margin::Top,   csb::margin::Bottom,     csb::margin::Left,
                              csb::margin::Right, csb::margin::HeaderBand, csb::margin::FooterBand,
                              csb::margin::Gap};
    QList<int> shown;
    for (int index : order) shown << dialog.field(index)->value();
    // The default values, listed in the field order given above.
    QCOMPARE(shown, (QList<int>{20, 20, 40, 40, 60, 60, 20}));
    // The labels, in the order of the fields.
    QStringList labels;
    // findChildren returns the labels in creation order, which is the order the comparison below
    // expects.
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    QCOMPARE(labels, (QStringList{"上:", "下:", "左:", "右:", "页眉:", "页脚:", "表头与表格间隔:"}));
}

// Forty lines make two pages. Cancelling, by the button or by Escape, leaves the stored margins
// untouched even after a field was edited. OK stores the two edited fields, leaves Left at 40, and
// lays the pages out again.
void PrintPreviewTest::marginsDialogOkStoresCancelKeeps() {
    csb::Grid grid = List(40);
    PrintPreview preview(grid, m_options, *m_printer);
    preview.show();
    QCOMPARE(preview.pageCount(), 2);
    const auto before = grid.printSettings().margins;

    // Runs once for each way of dismissing the dialog.
    for (const bool useEscape : {false, true}) {
        WhenShown<MarginsDialog>([useEscape](MarginsDialog& dialog) {
            TypeInto(dialog.field(csb::margin::Top), "900");
            if (useEscape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.cancelButton()->click();
        });
        preview.marginsButton()->click();
        QCOMPARE(grid.printSettings().margins, before);
    }

    // Large margins leave less room: the pages are laid out again.
    WhenShown<MarginsDialog>([](MarginsDialog& dialog) {
        TypeInto(dialog.field(csb::margin::Top), "900");
        TypeInto(dialog.field(csb::margin::Bottom), "900");
        dialog.okButton()->click();
    });
    preview.marginsButton()->click();
    QCOMPARE(grid.printSettings().margins[csb::margin::Top], 900);
    QCOMPARE(grid.printSettings().margins[csb::margin::Bottom], 900);
    QCOMPARE(grid.printSettings().margins[csb::margin::Left], 40);
    QVERIFY(preview.pageCount() > 2);
    // After relayout the page label reads page 1 of the new count.
    QCOMPARE(preview.pageLabel()->text(), QString("1 / %1").arg(preview.pageCount()));
}

// The preview opens with the page fitted to the viewport's height within 2 pixels. Zoom stops at
// kMaxZoom and kMinZoom, and the button for that direction is greyed.
void PrintPreviewTest::zoomStopsAtItsLimitsAndOpensFittedToTheHeight() {
    csb::Grid grid = List(3);
    PrintPreview preview(grid, m_options, *m_printer);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The whole page in the window's height.
    QWidget* canvas = preview.scrollArea()->widget();
    QVERIFY(canvas->height() <= preview.scrollArea()->viewport()->height());
    QVERIFY(canvas->height() >= preview.scrollArea()->viewport()->height() - 2);

    // Twenty clicks are expected to reach the maximum zoom.
    for (int i = 0; i < 20; ++i) preview.zoomInButton()->click();
    QCOMPARE(preview.zoom(), PrintPreview::kMaxZoom);
    QVERIFY(!preview.zoomInButton()->isEnabled());
    preview.zoomOutButton()->click();
    // One step back from the maximum reads 2700.
    QCOMPARE(preview.zoom(), 2700);
    for (int i = 0; i < 20; ++i) preview.zoomOut();
    QCOMPARE(preview.zoom(), PrintPreview::kMinZoom);
    QVERIFY(!preview.zoomOutButton()->isEnabled());
    preview.zoomIn();
    // One step up from the minimum reads 600.
    QCOMPARE(preview.zoom(), 600);

    preview.fitWidthButton()->click();
    // Fit-to-width matches the canvas width to the viewport width within 2 pixels.
    QVERIFY(std::abs(canvas->width() - preview.scrollArea()->viewport()->width()) <= 2);
    preview.fitHeightButton()->click();
    QVERIFY(canvas->height() <= preview.scrollArea()->viewport()->height());
}

// The page is zoomed until it is taller than the viewport, so the keys have room to scroll. The
// first preview is destroyed at the end of the inner block, before a second one is opened for
// Ctrl+P.
void PrintPreviewTest::keysScrollZoomPrintAndClose() {
    csb::Grid grid = List(3);
    {
        PrintPreview preview(grid, m_options, *m_printer);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        for (int i = 0; i < 4; ++i) preview.zoomIn();
        QScrollArea* area = preview.scrollArea();
        QScrollBar* bar = area->verticalScrollBar();
        QVERIFY(bar->maximum() > bar->pageStep());
        QTest::keyClick(area, Qt::Key_PageDown);
        // PageDown moves by one page step, and Up then moves back by 20 pixels, giving pageStep -
        // 20.
        QCOMPARE(bar->value(), bar->pageStep());
        QTest::keyClick(area, Qt::Key_Up);
        QCOMPARE(bar->value(), bar->pageStep() - 20);
        QTest::keyClick(area, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(area, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(area, Qt::Key_Down);
        QCOMPARE(bar->value(), 20);
        QScrollBar* across = area->horizontalScrollBar();
        QTest::keyClick(area, Qt::Key_Right);
        // Right moves one horizontal page step, capped at the maximum; it stays 0 when the page
        // already fits the width.
        QCOMPARE(across->value(), std::min(across->maximum(), across->pageStep()));

        const int zoom = preview.zoom();
        QTest::keyClick(area, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        // Ctrl with the keypad plus or minus changes the zoom by kZoomStep in each direction.
        QCOMPARE(preview.zoom(), zoom + PrintPreview::kZoomStep);
        QTest::keyClick(area, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(preview.zoom(), zoom);

        QTest::keyClick(area, Qt::Key_Escape);
        QVERIFY(!preview.isVisible());
        // Escape closes the preview without a print request.
        QVERIFY(!preview.printRequested());
    }
    PrintPreview preview(grid, m_options, *m_printer);
    preview.show();
    QTest::keyClick(preview.scrollArea(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!preview.isVisible());
    QVERIFY(preview.printRequested());
    // Ctrl+P closes the preview as accepted and marks that printing was requested.
    QCOMPARE(preview.result(), int(QDialog::Accepted));
}

void PrintPreviewTest::printsEveryPageToAPdf() {
    csb::Grid grid = List(80);
    // A signature row is added and merged across the eight visible columns. With 12 lines already
    // on the third page, it still fits there, so the PDF keeps three pages.
    grid.appendRow();
    grid.setText(grid.rowCount() - 1, 0, "制表人签名：");
    grid.merge(grid.rowCount() - 1, 0, grid.rowCount() - 1, 7);
    // The last argument is the string that pdfinfo must then show.
    QCOMPARE(csb::gui::PrintGrid(*m_printer, grid, m_options, "材算宝 v3.9脱机版"),
             csb::gui::PrintOutcome::Printed);

    const QString pdf = m_dir->filePath("out.pdf");
    const QString info = RunTool("pdfinfo", {pdf});
    // \b stops a page count such as 30 from matching as 3.
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+3\\b")), qPrintable(info));
    QVERIFY2(info.contains(QString::fromUtf8("材算宝 v3.9脱机版")), qPrintable(info));
    // -raw keeps the text in content-stream order, and "-" sends it to standard output.
    const QString text = RunTool("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"});
    QVERIFY2(text.contains(QString::fromUtf8("收购柯老板原杉木")), qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8("第 1 页 / 共 3 页")));
    QVERIFY(text.contains(QString::fromUtf8("第 3 页 / 共 3 页")));
    QVERIFY(text.contains(QString::fromStdString(csb::DateText(csb::Today()))));
    QVERIFY(text.contains(QString::fromUtf8("制表人签名：")));
    // The header row is printed on each of the three pages.
    QCOMPARE(text.count(QString::fromUtf8("检尺长(m)")), 3);
    // Every number from 101 to 180 appears exactly once, so page breaks neither drop a line nor
    // repeat one.
    for (int r = 1; r <= 80; ++r) QCOMPARE(text.count(QString::number(100 + r)), 1);
}

void PrintPreviewTest::aPrinterThatCannotOpenIsReported() {
    csb::Grid grid = List(3);
    // The folder named in this path does not exist inside the temporary folder, so the printer
    // cannot open its output.
    m_printer->setOutputFileName(m_dir->filePath("no such folder/out.pdf"));
    const auto outcome = csb::gui::PrintGrid(*m_printer, grid, m_options, "x");
    QCOMPARE(outcome, csb::gui::PrintOutcome::PrinterNotReady);
    QCOMPARE(csb::gui::PrintOutcomeMessage(outcome), QString("打印机初始化出错,请检查打印设置!"));
    QCOMPARE(csb::gui::PrintOutcomeMessage(csb::gui::PrintOutcome::PageFailed),
             QString("打印表格出错,请检查打印设置或稍候重试!"));
    // A successful print produces no message.
    QVERIFY(csb::gui::PrintOutcomeMessage(csb::gui::PrintOutcome::Printed).isEmpty());
}

void PrintPreviewTest::printDialogOffersNoRangeSelectionOrFile() {
    QPrintDialog dialog(m_printer.get());
    // Clears the print-to-file, selection, page-range and current-page options.
    csb::gui::LimitPrintDialog(dialog);
    QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintToFile));
    QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintSelection));
    QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintPageRange));
    QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintCurrentPage));
}

void PrintPreviewTest::chineseFacesHaveGlyphs() {
    // A missing CJK font would print boxes that a pixel count cannot tell
    // from characters.
    for (const char* face : {"黑体", "宋体"}) {
        csb::LogFont font;
        font.faceName = face;
        // inFont checks each character of the sample against the face that the built font resolves
        // to.
        const QFontMetrics metrics(csb::paint::ToQFont(font, 4));
        for (const QChar ch : QString::fromUtf8("制表单位人签名第页共材积"))
            QVERIFY2(metrics.inFont(ch), face);
    }
}

// A real main window over a scripted desktop. Each page's print button must reach a preview
// recorded by the desktop, titled by that page.
void PrintPreviewTest::printButtonsReachThePageCommands() {
    csb::test::TestDrive drive;
    csb::SettingsStore settings(csb::SettingsStore::DefaultPath());
    csb::ScriptedDesktop desktop;
    csb::Workbench bench(settings, desktop);
    csb::gui::MainWin window(bench);
    // Started without being shown; the print commands do not need a visible window.
    window.start(1);
    window.logPage().print->click();
    window.sawnPage().print->click();
    // Only the report page asks for a title, and this queued answer becomes the third preview's
    // title.
    desktop.inputAnswers = {std::string("三月报表")};
    window.reportPage().print->click();
    QCOMPARE(desktop.previews.size(), size_t(3));
    // The log and sawn titles equal the initial texts of the customer boxes on those pages.
    QCOMPARE(QString::fromStdString(desktop.previews[0].grid.printSettings().title),
             QString("收购柯老板原杉木"));
    QCOMPARE(QString::fromStdString(desktop.previews[1].grid.printSettings().title),
             QString("调柯老板杉木锯材"));
    QCOMPARE(QString::fromStdString(desktop.previews[2].grid.printSettings().title), QString("三月报表"));
}

QTEST_MAIN(PrintPreviewTest)
#include "printpreview_test.moc"
