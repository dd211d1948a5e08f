// The three pages' "打印" commands with the scripted preview: the list
// dressed for paper (signature rows, merges, fonts, title), the report's
// title prompt, and the list given back exactly as it was however the
// preview ends.

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "../CalculationFiles.h"
#include "../ProgramTest.h"
#include "logpage/LogPage.h"
#include "pagekit/Calendar.h"
#include "pagekit/texts.h"
#include "reportpage/ReportPage.h"
#include "sawnpage/SawnPage.h"
#include "tables/PageLayout.h"
#include "tables/TableFile.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

// The colour the printed log list and sawn sheet must show in one column, compared whole against
// each cell's textColor.
constexpr Color kRed = Rgb(255, 0, 0);

// Rows, row heights, merges and every cell's text.
::testing::AssertionResult SameRowsMergesTexts(const Grid& expected, const Grid& actual) {
    // Size is checked first because the loops below index the actual grid with the expected grid's
    // counts; the first difference found ends the check and is named in the failure message.
    if (expected.rowCount() != actual.rowCount() || expected.columnCount() != actual.columnCount())
        return ::testing::AssertionFailure()
               << "size " << actual.rowCount() << "x" << actual.columnCount() << ", expected "
               << expected.rowCount() << "x" << expected.columnCount();
    // Merges are compared as a whole list, so an added, lost or reshaped merge anywhere fails
    // before any text is read.
    if (expected.merges() != actual.merges()) return ::testing::AssertionFailure() << "merges differ";
    for (int r = 0; r < expected.rowCount(); ++r) {
        if (expected.rowHeight(r) != actual.rowHeight(r))
            return ::testing::AssertionFailure() << "height of row " << r;
        for (int c = 0; c < expected.columnCount(); ++c)
            if (expected.text(r, c) != actual.text(r, c))
                return ::testing::AssertionFailure() << "cell " << r << "," << c << ": '" << actual.text(r, c)
                                                     << "', expected '" << expected.text(r, c) << "'";
    }
    // Fonts, colours and print settings are left out, so a test can allow margins changed in the
    // preview while still demanding the rows, heights, merges and texts it had.
    return ::testing::AssertionSuccess();
}

class PrintTest : public test::ProgramTest {
protected:
    Grid& input() { return m_bench->inputGrid; }
    Grid& list() { return m_bench->logGrid; }
    Grid& sheet() { return m_bench->sawnGrid; }
    Grid& report() { return m_bench->reportGrid; }

    // Return after beginEdit commits the typed text and lets the page react as it does for the
    // clerk, for example adding a log line when the price cell is left.
    void typeAndEnter(Grid& grid, int row, int column, const std::string& text) {
        grid.setCurrentCell(row, column);
        grid.beginEdit(text);
        grid.pressKey(vk::Return);
    }

    // The example lot, typed into the log page's input row.
    void enterLogLines(int lines = 3) {
        typeAndEnter(input(), 1, 1, "12");
        for (int i = 0; i < lines; ++i) {
            typeAndEnter(input(), 1, 3, "4");
            typeAndEnter(input(), 1, 4, std::to_string(20 + 2 * (i % 10)));
            typeAndEnter(input(), 1, 5, "10");
            typeAndEnter(input(), 1, 6, "1350");
        }
    }

    void enterSawnLines() {
        // Length, width, thickness, pieces, bundles and price, typed into rows 1 and 2;
        // endEdit(true) commits each field before Return moves on to the next cell.
        const std::string line[] = {"4", "100", "50", "10", "2", "1500"};
        for (int row = 1; row <= 2; ++row) {
            sheet().setCurrentCell(row, 0);
            for (const std::string& field : line) {
                sheet().beginEdit(field);
                sheet().endEdit(true);
                sheet().pressKey(vk::Return);
            }
        }
        sheet().clearCurrentCell();
    }

    // A receipt report over two saved log lists.
    void makeReceiptReport() {
        // Two saved lists in one folder; the queued folder answer is what the report's folder
        // prompt receives, so receiptReport reads exactly these two files.
        const fs::path folder = m_drive.root() / "lists";
        fs::create_directories(folder);
        Grid first = test::LogListDocument({"=10支", "=1.38立方", "=1863元", "-码费17元", "=1846元"});
        Grid second = test::LogListDocument({"=8支", "=1.528立方", "=2062元", "-码费18元", "=2044元"});
        ASSERT_TRUE(TableFile::Save(first, (folder / "甲.Kv").string()));
        ASSERT_TRUE(TableFile::Save(second, (folder / "乙.Kv").string()));
        m_desktop.folderAnswers.push_back(folder.string());
        ASSERT_TRUE(bench().reportPage().receiptReport());
    }

    // Exactly one preview is expected per print; tests that print more than once clear previews
    // first so this count holds.
    const ScriptedDesktop::Preview& shown() {
        EXPECT_EQ(m_desktop.previews.size(), 1u);
        return m_desktop.previews.back();
    }
};

// The stored size, face and row height are written before typing, so every row of the list, the
// two added rows included, must take height 36 and a bold 16-pixel face.
TEST_F(PrintTest, LogListDressedForPaper) {
    m_store->write(key::kLogFontSize, "16");
    m_store->write(key::kLogFace, "宋体");
    m_store->write(key::kLogRowHeight, "36");
    enterLogLines();
    bench().companyBox.setText("林场");
    bench().logCustomerBox.setText("收购柯老板原杉木");
    // A cell being typed into keeps its text: printing ends the edit first.
    input().setCurrentCell(1, 0);
    input().beginEdit("3");

    // Taken before printing: the paper's two added rows sit at rows and rows + 1, just past the
    // list's own last row.
    const int rows = list().rowCount();
    bench().logPage().print();

    EXPECT_FALSE(input().isEditing());
    EXPECT_EQ(input().text(1, 0), "3");
    const Grid& paper = shown().grid;
    ASSERT_EQ(paper.rowCount(), rows + 2);
    EXPECT_EQ(paper.text(rows, 0), "制表单位：林场");
    EXPECT_EQ(paper.text(rows + 1, 0), "制表人签名：");
    // Both added rows merge columns 0 to 7 and leave column 8 alone; every cell in them, covered
    // or not, is left-aligned.
    for (int row : {rows, rows + 1}) {
        const MergeRange* merge = paper.mergeAt(row, 0);
        ASSERT_NE(merge, nullptr);
        EXPECT_EQ(merge->right, 7);
        EXPECT_EQ(paper.mergeAt(row, 8), nullptr);
        for (int c = 0; c <= 8; ++c) EXPECT_EQ(paper.cell(row, c).format & fmt::HorizontalMask, fmt::Left);
    }
    for (int r = 0; r < paper.rowCount(); ++r) {
        EXPECT_EQ(paper.rowHeight(r), 36) << r;
        EXPECT_EQ(paper.cell(r, 7).textColor, kRed) << r;
        for (int c = 0; c < paper.columnCount(); ++c) {
            EXPECT_EQ(paper.cell(r, c).font->pixelSize(), 16);
            EXPECT_EQ(paper.cell(r, c).font->faceName, "宋体");
            EXPECT_TRUE(paper.cell(r, c).font->bold());
        }
    }
    const PrintSettings& print = paper.printSettings();
    EXPECT_EQ(print.title, "收购柯老板原杉木");
    EXPECT_EQ(print.titleFace, "宋体");
    EXPECT_EQ(print.titleSize, 30);
    EXPECT_EQ(print.titleBold, 1);
    EXPECT_EQ(print.titleAlignment, 2);
    // A title of size 30 widens the header band: 30 × 254 ÷ 96 = 79 with the fraction dropped,
    // plus 60, gives 139.
    EXPECT_EQ(print.margins[margin::HeaderBand], 139);
    const PrintOptions& options = shown().options;
    EXPECT_EQ(options.footerFont.faceName, "宋体");
    EXPECT_EQ(options.footerFont.pixelSize(), 16);
    EXPECT_EQ(options.pageNumberPosition, 2);
    EXPECT_EQ(options.datePosition, 3);
    EXPECT_TRUE(options.askForPrinter);
}

// Twenty rows are added beyond the two typed lines; the row two above the end must still get the
// bold 14-pixel print font.
TEST_F(PrintTest, SawnSheetMergesEveryColumnAndStylesRowsBeyondTheSheetsOwn) {
    enterSawnLines();
    for (int i = 0; i < 20; ++i) bench().sawnPage().addRow();
    bench().sawnCustomerBox.setText("调柯老板杉木锯材");
    const int rows = sheet().rowCount();
    bench().sawnPage().print();

    const Grid& paper = shown().grid;
    ASSERT_EQ(paper.rowCount(), rows + 2);
    // No company is typed here, so the company row shows whatever name the bench already holds.
    EXPECT_EQ(paper.text(rows, 0), "制表单位：duzezura");
    EXPECT_EQ(paper.mergeAt(rows + 1, 0)->right, 9);
    EXPECT_EQ(paper.cell(rows - 2, 0).font->pixelSize(), 14);
    EXPECT_TRUE(paper.cell(rows - 2, 0).font->bold());
    EXPECT_EQ(paper.cell(3, 8).textColor, kRed);
    EXPECT_EQ(paper.printSettings().title, "调柯老板杉木锯材");
    // The fonts stay; the rows do not.
    EXPECT_EQ(sheet().rowCount(), rows);
    EXPECT_TRUE(sheet().cell(rows - 2, 0).font->bold());
}

TEST_F(PrintTest, ReportAsksForATitleUntilOneIsGiven) {
    makeReceiptReport();
    const Grid before = report();

    // Cancel prints nothing.
    bench().reportPage().print();
    EXPECT_TRUE(m_desktop.previews.empty());
    ASSERT_EQ(m_desktop.inputRequests.size(), 1u);
    EXPECT_EQ(m_desktop.inputRequests[0],
              (ScriptedDesktop::InputRequest{"提示：", "请输入您的收货清单报表的标题！",
                                             SuggestedReportTitle(CurrentMonth())}));
    EXPECT_TRUE(report().sameContent(before));

    // Two empty titles are refused, then one is taken.
    m_desktop.inputAnswers = {std::string(), std::string(), std::string("2015年3月份收货清单报表")};
    bench().reportPage().print();
    EXPECT_EQ(m_desktop.inputRequests.size(), 4u);
    const ScriptedDesktop::Message refusal{"您必须输入您的收货清单报表的标题，才能打印！", "提示："};
    EXPECT_EQ(m_desktop.messages, (std::vector<ScriptedDesktop::Message>{refusal, refusal}));
    EXPECT_EQ(shown().grid.printSettings().title, "2015年3月份收货清单报表");
}

TEST_F(PrintTest, ReportFontsReachTheSignatureRowsOnly) {
    makeReceiptReport();
    const int rows = report().rowCount();
    struct Case {
        const char* storedSize;
        int signatureSize;
    };
    // An empty size means 14.
    for (const Case c : {Case{"", 14}, Case{"18", 18}}) {
        m_desktop.previews.clear();
        m_store->write(key::kReportFontSize, c.storedSize);
        m_store->write(key::kReportFace, "宋体");
        m_desktop.inputAnswers = {std::string("三月报表")};
        bench().reportPage().print();

        const Grid& paper = shown().grid;
        ASSERT_EQ(paper.rowCount(), rows + 2);
        // The report's company row has a space after the colon, unlike the log page's.
        EXPECT_EQ(paper.text(rows, 0), "制表单位： duzezura");
        EXPECT_EQ(paper.mergeAt(rows, 0)->right, paper.columnCount() - 1);
        for (int c2 = 0; c2 < paper.columnCount(); ++c2) {
            EXPECT_EQ(paper.cell(rows + 1, c2).font->pixelSize(), c.signatureSize);
            EXPECT_EQ(paper.cell(rows + 1, c2).format & fmt::HorizontalMask, fmt::Left);
        }
        EXPECT_EQ(paper.cell(rows, 0).font->faceName, "宋体");
        // The report's own rows keep the report's look.
        EXPECT_EQ(paper.cell(1, 0).font->pixelSize(), 14);
        EXPECT_EQ(paper.cell(1, 0).font->faceName, "黑体");
        EXPECT_EQ(paper.cell(1, 0).format & fmt::HorizontalMask, fmt::Center);
        EXPECT_EQ(paper.printSettings().titleFace, "宋体");
    }
}

// However the preview ends, the list has the rows, merges and texts it had;
// margins set in the preview stay with it.
TEST_F(PrintTest, TheListComesBackAsItWas) {
    // Closed ends the preview untouched, MarginsSet changes the left margin on the shown grid, and
    // Throws leaves the preview by an exception that print must let through.
    enum class Ending { Closed, MarginsSet, Throws };
    struct Page {
        const char* name;
        std::function<void()> fill;
        Grid& grid;
        std::function<void()> print;
    };
    const Page pages[] = {
        {"log", [this] { enterLogLines(); }, list(), [this] { bench().logPage().print(); }},
        {"sawn", [this] { enterSawnLines(); }, sheet(), [this] { bench().sawnPage().print(); }},
        {"report", [this] { makeReceiptReport(); }, report(),
         [this] {
             m_desktop.inputAnswers = {std::string("三月报表")};
             bench().reportPage().print();
         }},
    };
    for (const Page& page : pages) {
        for (const Ending ending : {Ending::Closed, Ending::MarginsSet, Ending::Throws}) {
            SCOPED_TRACE(std::string(page.name) + " ending " + std::to_string(static_cast<int>(ending)));
            m_desktop.previews.clear();
            page.fill();
            Grid& grid = page.grid;
            // Set before the snapshot, so the final check can tell the kept 40 from the 100 the
            // preview sets.
            grid.printSettings().margins[margin::Left] = 40;
            const Grid before = grid;
            // The hook runs on the grid handed to the preview; only MarginsSet expects its change
            // to reach the page's own grid.
            m_desktop.onPreview = [ending](Grid& shownGrid, const PrintOptions&) {
                if (ending == Ending::MarginsSet) shownGrid.printSettings().margins[margin::Left] = 100;
                if (ending == Ending::Throws) throw std::runtime_error("printer on fire");
            };
            if (ending == Ending::Throws)
                EXPECT_THROW(page.print(), std::runtime_error);
            else
                page.print();
            // A preview is counted for Throws too, so the restore is checked on every path, not
            // just a normal return.
            ASSERT_EQ(m_desktop.previews.size(), 1u);
            EXPECT_TRUE(SameRowsMergesTexts(before, grid));
            EXPECT_EQ(grid.printSettings().margins[margin::Left], ending == Ending::MarginsSet ? 100 : 40);
            // The log list's own style already has the print fonts: nothing
            // but the print title differs.
            if (std::string(page.name) == "log") {
                Grid expected = before;
                // Taking the printed grid's settings into the snapshot leaves print settings out
                // of this comparison, so only the rest of the content must match.
                expected.printSettings() = grid.printSettings();
                EXPECT_TRUE(grid.sameContent(expected));
            }
        }
    }
}

}  // namespace
}  // namespace csb
