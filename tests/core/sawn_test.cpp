/*
 * Drives the sawn-timber page end to end through a scripted desktop. The fixture restarts the
 * program on an empty test drive, types lines into the sawn grid the way a clerk would, and reads
 * back line cells and the five texts of the totals row. Results mostly appear only after the
 * cursor moves, so checks come after a move, a precise toggle or a command. File dialogs and
 * message boxes are scripted: their answers are queued before the call, and the texts they showed
 * are collected for checking. The last group runs the companion command line and compares its
 * tab-separated output and saved file with what the page produces.
 */
#include "sawnpage/SawnPage.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileIo.h"

#include "../ProgramTest.h"
#include "../TestDrive.h"
#include "CliRunner.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "sawnpage/SawnLayout.h"
#include "tables/TableFile.h"
#include "tables/TableText.h"
#include "workbench/Workbench.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

// Every message box a test accepts during an over-limit pass must carry exactly this text, with
// the caption "提示：".
constexpr const char* kOverLimit =
    "您单行计算的价值超出10亿啦，无法正确显示，如需单行计算10亿以上，请使用精确计算!";

// One line of the sheet as the clerk types it: length, width, thickness,
// pieces per bundle, bundles, price.
using Line = std::array<std::string, 6>;

// The program on its own empty D: drive, with the sawn page in front.
class SawnPageTest : public test::ProgramTest {
protected:
    // Table-driven tests call this at the top of each case, so that each case starts from a
    // restarted program rather than from the sheet and precise mode the previous case left.
    void start() { restart(); }

    Grid& sheet() { return m_bench->sawnGrid; }
    SawnPage& page() { return m_bench->sawnPage(); }
    // The totals row is always the last row; data lines lie between the header at row 0 and it. A
    // fresh sheet has 5 rows, so the totals row is 4.
    int totalsRow() { return sheet().rowCount() - 1; }

    // Types a line the way the clerk does: click its first cell, then for
    // each field type it and press Enter, which moves one column right.
    void typeLine(int row, const Line& line) {
        sheet().setCurrentCell(row, 0);
        for (const std::string& field : line) {
            // The field is committed with endEdit(true) before Return, so Return only moves the
            // cursor one column right; after six fields the cursor has left the price column.
            ASSERT_TRUE(sheet().beginEdit(field));
            sheet().endEdit(true);
            sheet().pressKey(vk::Return);
        }
    }

    // Double-clicks a cell, types over its text and leaves it with Enter.
    void editCell(int row, int column, const std::string& text) {
        sheet().setCurrentCell(row, column);
        // Unlike typeLine, the edit stays open here and Return itself ends it, so this goes
        // through the grid's own handling of Enter while a cell is being edited.
        ASSERT_TRUE(sheet().beginEdit());
        sheet().setEditText(text);
        sheet().pressKey(vk::Return);
    }

    // Moves the cursor to a cell it is not on, which recalculates the sheet.
    void recalculate() {
        // Clearing first makes the move to (1, 0) a real move even when the cursor already sits
        // there; staying on the same cell would not recalculate.
        sheet().clearCurrentCell();
        sheet().setCurrentCell(1, 0);
    }

    // Bundles, volume, value, freight, net.
    std::array<std::string, 5> totals() {
        const int t = totalsRow();
        // In the totals row, bundles sit in column 1, volume in 3, value in 5, freight in 6 and
        // net in 7, as the command-line output at the end shows.
        return {sheet().text(t, sawntotal::kBundles), sheet().text(t, sawntotal::kVolume),
                sheet().text(t, sawntotal::kValue), sheet().text(t, sawntotal::kFreight),
                sheet().text(t, sawntotal::kNet)};
    }

    // Reads a setting the page wrote; a key never written reads as an empty string, which the
    // column-width test relies on.
    std::string stored(const std::string& key) { return m_store->read(key); }
};

// ---- line volume and value ----------------------------------------------------

TEST_F(SawnPageTest, LineVolumeAndValue) {
    const struct {
        Line line;
        bool precise;
        const char* volume;
        const char* value;
    } cases[] = {
        {{"6", "100", "20", "", "", ""}, false, "0.012", "0"},
        {{"4", "200", "50", "10", "5", ""}, false, "2", "0"},
        // The value is cut to whole yuan, not rounded: 157.464 -> 157.
        {{"3.6", "150", "18", "12", "", "1350"}, false, "0.11664", "157"},
        {{"3.6", "150", "18", "12", "", "1350"}, true, "0.11664", "157.46"},
        // Only an empty factor is left out; "0", a space or a word make it 0.
        {{"3.6", "150", "18", "", "", "1350"}, false, "0.00972", "13"},
        {{"3.6", "150", "18", "0", "", "1350"}, false, "0", "0"},
        {{"3.6", "150", "18", " ", "", "1350"}, false, "0", "0"},
        {{"3.6", "150", "18", "12", " ", "1350"}, false, "0", "0"},
        {{"3.6", "150", "18", "12", "捆", "1350"}, false, "0", "0"},
        // Full-width digits typed with an input method read as digits.
        {{"４", "２００", "５０", "", "", "１０００"}, true, "0.04", "40"},
        // The value comes from the volume as shown (13 digits), not from
        // the unrounded 1/3, which would give 1000000000000.
        {{"0.33333333333333333", "1000", "1000", "", "", "3000000000000"},
         true,
         "0.3333333333333",
         "999999999999.9"},
    };
    // Worked case: 3.6 m x 0.15 m x 0.018 m is 0.00972 m3, times 12 pieces 0.11664, times 1350
    // yuan 157.464, shown as 157 in whole yuan and 157.46 in precise mode.
    for (const auto& c : cases) {
        start();
        if (c.precise) bench().clickPrecise();
        typeLine(1, c.line);
        recalculate();
        SCOPED_TRACE(c.line[0] + "|" + c.line[1] + "|" + c.line[2] + "|" + c.line[3] + "|" + c.line[4] + "|" +
                     c.line[5] + (c.precise ? " precise" : ""));
        EXPECT_EQ(sheet().text(1, sawncol::kVolume), c.volume);
        EXPECT_EQ(sheet().text(1, sawncol::kValue), c.value);
        // None of these values comes near the limit, so no message box may appear.
        EXPECT_TRUE(m_desktop.messages.empty());
    }
}

// Clicking precise recalculates at once with no cursor move, and the net in the totals row follows
// the line value both ways.
TEST_F(SawnPageTest, PreciseToggleRecalculatesTheSheet) {
    typeLine(1, {"3.6", "150", "18", "12", "", "1350"});
    recalculate();
    EXPECT_EQ(sheet().text(1, sawncol::kValue), "157");
    bench().clickPrecise();
    EXPECT_EQ(sheet().text(1, sawncol::kValue), "157.46");
    EXPECT_EQ(totals()[4], "=157.46元");
    bench().clickPrecise();
    EXPECT_EQ(sheet().text(1, sawncol::kValue), "157");
    EXPECT_EQ(totals()[4], "=157元");
}

// ---- totals and freight -------------------------------------------------------

TEST_F(SawnPageTest, TotalsAndFreight) {
    // One cubic metre at 100 yuan, and a second line of 2 bundles worth 0.
    const struct {
        const char* freight;
        bool precise;
        std::array<std::string, 5> totals;
    } cases[] = {
        {nullptr, false, {"=2捆(支)", "=1立方", "=100元", "-运费 元", "=100元"}},
        {"-运费 1.5元", false, {"=2捆(支)", "=1立方", "=100元", "-运费 1.5元", "=98元"}},
        {"-运费 1.5元", true, {"=2捆(支)", "=1立方", "=100元", "-运费 1.5元", "=98.5元"}},
        // Signs and words of the freight are dropped: a typed "+" still deducts.
        {"+30", false, {"=2捆(支)", "=1立方", "=100元", "+30", "=70元"}},
        {"运费", false, {"=2捆(支)", "=1立方", "=100元", "运费", "=100元"}},
    };
    for (const auto& c : cases) {
        start();
        if (c.precise) bench().clickPrecise();
        // The first line is 1 m x 1000 mm x 1000 mm = 1 m3 at 100 yuan. The second line adds its 2
        // bundles to the count but nothing to volume or value.
        typeLine(1, {"1", "1000", "1000", "", "", "100"});
        typeLine(2, {"", "", "", "", "2", ""});
        // A null freight leaves the totals row's initial "-运费 元". Otherwise the freight is typed
        // into column 6; for example, 1.5 gives 100 - 1.5 = 98.5, cut to 98 in whole yuan.
        if (c.freight) editCell(totalsRow(), 6, c.freight);
        recalculate();
        SCOPED_TRACE(c.freight ? c.freight : "untouched freight");
        EXPECT_EQ(totals(), c.totals);
    }
}

TEST_F(SawnPageTest, EmptySheetTotalsAreZero) {
    // Before any recalculation the totals cells hold blanks where the numbers go; the first move
    // writes zeros but leaves the freight text as it was.
    const std::array<std::string, 5> initial = {"= 捆(支)", "= 立方", "= 元", "-运费 元", "= 元"};
    EXPECT_EQ(totals(), initial);
    recalculate();
    const std::array<std::string, 5> zero = {"=0捆(支)", "=0立方", "=0元", "-运费 元", "=0元"};
    EXPECT_EQ(totals(), zero);
    EXPECT_EQ(sheet().text(totalsRow(), 0), "合计");
}

TEST_F(SawnPageTest, SheetWithoutLinesKeepsItsTotalsTexts) {
    // Only a loaded file can be this short: header and totals row.
    sheet().setRowCount(2);
    sheet().setText(1, 3, "=5立方");
    sheet().setText(1, 5, "=700元");
    sheet().setText(1, 6, "-运费100元");
    recalculate();
    EXPECT_EQ(sheet().text(1, 3), "=5立方");
    EXPECT_EQ(sheet().text(1, 5), "=700元");
    EXPECT_EQ(sheet().text(1, 7), "=600元");

    // With no totals row at all nothing is written into the header.
    sheet().setRowCount(1);
    // With only the header left there is no data row to move to, so the page is asked to
    // recalculate directly.
    page().recalculate();
    EXPECT_EQ(sheet().text(0, 7), "价值(元)");
}

TEST_F(SawnPageTest, RemarksAreRedInEveryRowAfterARecalculation) {
    for (int i = 0; i < 20; ++i) page().addRow();
    // Column 8 is first painted in the default colour over every row, so finding red afterwards
    // shows the recalculation repaints the remarks column.
    sheet().setTextColor(0, 8, sheet().rowCount(), 8, kDefaultColor);
    recalculate();
    for (int r = 0; r < sheet().rowCount(); ++r)
        EXPECT_EQ(sheet().cell(r, sawncol::kRemark).textColor, Rgb(255, 0, 0)) << r;
}

// ---- over-limit warning and values beyond 32 bits -------------------------

TEST_F(SawnPageTest, OverLimitWarnsOncePerLinePerPassOnlyWithoutPreciseMode) {
    // 1000 m x 1000 mm x 1000 mm is 1000 cubic metres.
    const struct {
        const char* price;
        bool precise;
        std::size_t messagesPerPass;
        const char* value;
    } cases[] = {
        {"1000000", false, 0, "1000000000"},        // exactly the limit
        {"1000000.00001", false, 2, "1000000000"},  // 1,000,000,000.01
        {"3000000", false, 2, "3000000000"},        // beyond 32 bits: its true number
        {"3000000", true, 0, "3000000000"},
    };
    // Each line is 1000 m3, so a price of 1000000.00001 gives 1,000,000,000.01, just past the
    // limit, while 1000000 is exactly at it and gives no warning.
    for (const auto& c : cases) {
        start();
        if (c.precise) bench().clickPrecise();
        typeLine(1, {"1000", "1000", "1000", "", "", c.price});
        // Lines in rows 1 and 3 each warn on their own, so two messages come per pass.
        typeLine(3, {"1000", "1000", "1000", "", "", c.price});
        SCOPED_TRACE(std::string(c.price) + (c.precise ? " precise" : ""));
        // The Return presses inside typeLine move the cursor and may already have warned; clearing
        // here counts only the explicit pass.
        m_desktop.messages.clear();
        recalculate();
        EXPECT_EQ(sheet().text(1, sawncol::kValue), c.value);
        EXPECT_EQ(sheet().text(3, sawncol::kValue), c.value);
        ASSERT_EQ(m_desktop.messages.size(), c.messagesPerPass);
        for (const auto& m : m_desktop.messages)
            EXPECT_EQ(m, (ScriptedDesktop::Message{kOverLimit, "提示："}));
        m_desktop.messages.clear();
        // A second pass warns again for each line, so nothing records that a line was already
        // warned about.
        recalculate();
        EXPECT_EQ(m_desktop.messages.size(), c.messagesPerPass);
    }
    // The loop's last case (precise, 3,000,000,000 per line) is still on screen: two lines make
    // 6,000,000,000, a sum beyond 32 bits shown in full.
    EXPECT_EQ(totals()[2], "=6000000000元");
    EXPECT_EQ(totals()[4], "=6000000000元");
}

TEST_F(SawnPageTest, WholeYuanNetBeyond32BitsShowsItsTrueNumber) {
    typeLine(1, {"1000", "1000", "1000", "", "", "3000000"});
    editCell(totalsRow(), 6, "-运费 0.5元");
    recalculate();
    // 3,000,000,000 - 0.5 = 2,999,999,999.5, which is cut, not rounded, to whole yuan.
    EXPECT_EQ(totals()[4], "=2999999999元");
}

// ---- keys -------------------------------------------------------------------

TEST_F(SawnPageTest, TabStartsTheNextLine) {
    const struct {
        int row, column;
        int toRow, toColumn;
    } cases[] = {
        {2, 5, 3, 0}, {1, 0, 2, 0}, {1, 9, 2, 0}, {3, 8, 4, 0},  // the last data row goes to the totals row
        {4, 5, 1, 0},                                            // the totals row starts the sheet again
    };
    // The cases share one fixture with 5 rows, so row 4 is the totals row; from there Tab goes
    // back to the first line.
    for (const auto& c : cases) {
        sheet().setCurrentCell(c.row, c.column);
        // Blanking the volume cell before each Tab makes the "0" read afterwards proof that the
        // move recalculated.
        sheet().setText(1, sawncol::kVolume, "");
        sheet().pressKey(vk::Tab);
        EXPECT_EQ(sheet().currentRow(), c.toRow) << c.row << "," << c.column;
        EXPECT_EQ(sheet().currentColumn(), c.toColumn) << c.row << "," << c.column;
        // Every move recalculates.
        EXPECT_EQ(sheet().text(1, sawncol::kVolume), "0") << c.row << "," << c.column;
    }
}

TEST_F(SawnPageTest, TabWhileEditingKeepsTheTypedText) {
    sheet().setCurrentCell(2, 4);
    ASSERT_TRUE(sheet().beginEdit("7"));
    // Tab ends the edit and keeps the typed 7 in the bundles column, and the recalculation it
    // triggers counts it in the totals.
    sheet().pressKey(vk::Tab);
    EXPECT_EQ(sheet().text(2, 4), "7");
    EXPECT_EQ(sheet().currentRow(), 3);
    EXPECT_EQ(sheet().currentColumn(), 0);
    EXPECT_EQ(totals()[0], "=7捆(支)");
}

TEST_F(SawnPageTest, EnterWalksThroughTheHiddenColumnToTheNextLine) {
    // Before the first recalculation Enter keeps the grid's own behaviour.
    EXPECT_EQ(sheet().enterKey(), EnterKey::Default);
    // Moving the cursor here is itself the first recalculation, after which the page sets Enter to
    // move right.
    sheet().setCurrentCell(1, 8);
    EXPECT_EQ(sheet().enterKey(), EnterKey::NextColumn);
    sheet().pressKey(vk::Return);
    // Column 9 is the hidden column; Enter passes through it, and from there it wraps to column 0
    // of the next row.
    EXPECT_EQ(sheet().currentColumn(), 9);
    EXPECT_EQ(sheet().currentRow(), 1);
    sheet().pressKey(vk::Return);
    EXPECT_EQ(sheet().currentRow(), 2);
    EXPECT_EQ(sheet().currentColumn(), 0);
}

TEST_F(SawnPageTest, OtherKeysAreLeftToTheGrid) {
    sheet().setCurrentCell(2, 2);
    sheet().pressKey(vk::Right);
    EXPECT_EQ(sheet().currentColumn(), 3);
    sheet().pressKey(vk::Down);
    EXPECT_EQ(sheet().currentRow(), 3);
}

// ---- column widths ----------------------------------------------------------

TEST_F(SawnPageTest, NarrowColumnsCollapseAndWidthsAreStored) {
    // A width of 8 collapses to 0 while 10 is kept, so the collapse threshold lies between those
    // two widths.
    sheet().setColumnWidth(2, 8);
    sheet().setColumnWidth(4, 10);
    sheet().setColumnWidth(9, 5);
    // Changing widths alone stores nothing; the page reacts only to this event, which also stores
    // all nine visible widths.
    sheet().raiseColumnWidthChanged();
    EXPECT_EQ(sheet().columnWidth(2), 0);
    EXPECT_EQ(sheet().columnWidth(4), 10);
    const std::array<const char*, 9> expected = {"60", "60", "0", "60", "10", "106", "100", "128", "136"};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(stored("锯材表格列宽" + std::to_string(c)), expected[c]) << c;
    // The hidden column is not the clerk's to keep.
    EXPECT_EQ(stored("锯材表格列宽9"), "");

    // The collapsed column stays hidden after a restart and after clearing.
    start();
    EXPECT_EQ(sheet().columnWidth(2), 0);
    // Widening column 2 without raising the event leaves the stored 0, and clearing applies the
    // stored width again.
    sheet().setColumnWidth(2, 60);
    page().clearData();
    EXPECT_EQ(sheet().columnWidth(2), 0);
}

// ---- commands -----------------------------------------------------------------

TEST_F(SawnPageTest, AddRowGoesAboveTheTotals) {
    typeLine(1, {"4", "200", "50", "10", "5", "1000"});
    editCell(totalsRow(), 6, "-运费 20元");
    // The new row goes in at 4, so the totals row with its freight and its merge moves down to row
    // 5.
    page().addRow();
    ASSERT_EQ(sheet().rowCount(), 6);
    EXPECT_EQ(sheet().text(5, 0), "合计");
    EXPECT_EQ(sheet().text(5, sawntotal::kFreight), "-运费 20元");
    for (int c = 0; c < 10; ++c) EXPECT_EQ(sheet().text(4, c), "") << c;
    ASSERT_NE(sheet().mergeAt(5, 2), nullptr);
    EXPECT_EQ(sheet().mergeAt(5, 2)->left, 1);
    EXPECT_EQ(sheet().mergeAt(4, 2), nullptr);
    // The new line is styled like the others.
    EXPECT_TRUE(sheet().cell(4, 3).font->bold());
    EXPECT_EQ(sheet().cell(4, 3).format, fmt::Centered);

    // Its results appear at the next move.
    typeLine(4, {"1", "1000", "1000", "", "", "10"});
    recalculate();
    EXPECT_EQ(totals()[1], "=3立方");
    EXPECT_EQ(totals()[4], "=1990元");
}

TEST_F(SawnPageTest, DeletingALineRecalculatesAndSparesHeaderAndTotals) {
    typeLine(1, {"4", "200", "50", "10", "5", "1000"});  // 2 m3, 2000 yuan
    typeLine(2, {"6", "100", "20", "", "", "880"});      // 0.012 m3, 10 yuan
    // The header, the totals row and rows outside the grid are all refused.
    for (int row : {-1, 0, totalsRow(), totalsRow() + 1}) EXPECT_FALSE(page().deleteLine(row)) << row;

    // Only the 6 x 100 x 20 line is left: 0.012 m3 at 880 yuan is 10.56, cut to 10.
    ASSERT_TRUE(page().deleteLine(1));
    EXPECT_EQ(sheet().rowCount(), 4);
    EXPECT_EQ(sheet().text(1, sawncol::kLength), "6");
    EXPECT_EQ(totals(), (std::array<std::string, 5>{"=0捆(支)", "=0.012立方", "=10元", "-运费 元", "=10元"}));
    EXPECT_TRUE(sheet().mergeAt(totalsRow(), 1) != nullptr);

    // The last line gives way to an empty one, and the totals come to zero.
    ASSERT_TRUE(page().deleteLine(1));
    // The grid stays at 3 rows (header, one line, totals); when the only line is deleted, it is
    // replaced by an empty one.
    ASSERT_TRUE(page().deleteLine(1));
    EXPECT_EQ(sheet().rowCount(), 3);
    EXPECT_EQ(sheet().text(1, sawncol::kLength), "");
    EXPECT_EQ(totals(), (std::array<std::string, 5>{"=0捆(支)", "=0立方", "=0元", "-运费 元", "=0元"}));
}

TEST_F(SawnPageTest, ClearDataLeavesAFreshSheet) {
    // 25 added rows make 30: header, 28 lines and totals.
    for (int i = 0; i < 25; ++i) page().addRow();
    ASSERT_EQ(sheet().rowCount(), 30);
    for (int r = 1; r < 29; ++r) typeLine(r, {"1", "100", "10", "2", "1", "500"});
    editCell(totalsRow(), 6, "-运费 9元");
    bench().sawnCustomerBox.setText("林场");
    // A cell still being typed into is cleared with the rest.
    sheet().setCurrentCell(2, 1);
    ASSERT_TRUE(sheet().beginEdit("150"));

    page().clearData();

    // The sheet is back to its fresh shape of 5 rows, with an open edit discarded, the totals
    // merges rebuilt and the cursor on (1, 0). The customer box is kept.
    ASSERT_EQ(sheet().rowCount(), 5);
    const std::vector<std::string> headers = {"长(M)",         "宽(mm)",     "厚(mm)",   "支/捆", "捆(把)",
                                              "单价(立方/元)", "材积(立方)", "价值(元)", "备注",  ""};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(sheet().text(0, c), headers[c]) << c;
    // The move to (1, 0) has computed the three empty lines.
    const std::vector<std::string> emptyLine = {"", "", "", "", "", "", "0", "0", "", ""};
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_EQ(sheet().text(r, c), emptyLine[c]) << r << "," << c;
    EXPECT_EQ(sheet().text(4, 0), "合计");
    const std::array<std::string, 5> zero = {"=0捆(支)", "=0立方", "=0元", "-运费 元", "=0元"};
    EXPECT_EQ(totals(), zero);
    EXPECT_EQ(sheet().merges().size(), 2u);
    EXPECT_EQ(sheet().columnWidth(sawncol::kHidden), 0);
    EXPECT_EQ(sheet().currentRow(), 1);
    EXPECT_EQ(sheet().currentColumn(), 0);
    EXPECT_EQ(bench().focusedGrid(), &sheet());
    EXPECT_EQ(bench().sawnCustomerBox.text(), "林场");
}

TEST_F(SawnPageTest, ClearingAShortOpenedSheetLeavesNoStaleMerges) {
    // A file of three rows: header, one line, totals merged in row 2.
    sheet().deleteRow(1);
    sheet().deleteRow(1);
    ASSERT_EQ(sheet().mergeAt(2, 1)->right, 2);
    page().clearData();
    ASSERT_EQ(sheet().rowCount(), 5);
    EXPECT_EQ(sheet().mergeAt(2, 1), nullptr);
    EXPECT_NE(sheet().mergeAt(4, 1), nullptr);
    EXPECT_NE(sheet().mergeAt(4, 3), nullptr);
}

TEST_F(SawnPageTest, SaveThenOpenRestoresSheetAndBoxes) {
    const fs::path folder = m_drive.root() / "sheets";
    fs::create_directories(folder);
    const std::string file = Utf8FromPath(folder / PathFromUtf8("调柯老板杉木锯材.Kv"));

    page().addRow();
    typeLine(1, {"3.6", "150", "18", "12", "", "1350"});
    typeLine(4, {"4", "200", "50", "10", "5", "1000"});
    editCell(totalsRow(), 6, "-运费 120元");
    editCell(2, 8, "待检");
    bench().companyBox.setText("林业站");
    sheet().setCurrentCell(2, 3);
    ASSERT_TRUE(sheet().beginEdit("1"));  // a cell still being typed
    // Expected state after saving: the cell being edited holds the typed "1" as committed text,
    // though the edit itself was never ended.
    const Grid before = [&] {
        Grid g(sheet());
        g.setText(2, 3, "1");
        return g;
    }();

    // A queued answer is what the next save dialog returns. With none queued, as in the
    // failed-save test, the dialog counts as cancelled.
    m_desktop.saveFileAnswers.push_back(file);
    EXPECT_TRUE(page().save());
    ASSERT_EQ(m_desktop.saveFileRequests.size(), 1u);
    const FileDialogRequest& request = m_desktop.saveFileRequests[0];
    EXPECT_EQ(request.title, "请选择您将要保存的文件到哪个目录并输入文件名");
    EXPECT_EQ(request.filter, "保存文件(*.Kv)|*.Kv");
    EXPECT_EQ(request.defaultExtension, "Kv");
    EXPECT_EQ(request.initialName, "调柯老板杉木锯材");
    // Saving wrote no cursor anywhere and kept what was being typed; it did
    // not recalculate.
    EXPECT_FALSE(bench().inputGrid.hasCurrentCell());
    EXPECT_FALSE(bench().logGrid.hasCurrentCell());
    EXPECT_FALSE(sheet().hasCurrentCell());
    EXPECT_EQ(GridAsTsv(sheet()), GridAsTsv(before));
    EXPECT_TRUE(m_desktop.messages.empty());

    Grid saved;
    ASSERT_TRUE(TableFile::Load(saved, file));
    const int rows = saved.rowCount();
    // The 6 grid rows are followed by two extra rows, the company text and then the customer text.
    ASSERT_EQ(rows, 8);
    EXPECT_EQ(saved.text(rows - 1, 0), "调柯老板杉木锯材");
    EXPECT_EQ(saved.text(rows - 2, 0), "林业站");
    EXPECT_EQ(saved.text(rows - 3, sawntotal::kFreight), "-运费 120元");

    page().clearData();
    bench().companyBox.setText("别家");
    bench().sawnCustomerBox.setText("别的客户");

    m_desktop.openFileAnswers.push_back(file);
    EXPECT_TRUE(page().open());
    ASSERT_EQ(m_desktop.openFileRequests.size(), 1u);
    EXPECT_EQ(m_desktop.openFileRequests[0].title, "请选择您将要保存的文件到哪个目录并输入文件名");
    EXPECT_EQ(m_desktop.openFileRequests[0].filter, "打开文件(*.Kv)|*.Kv");
    // Opening restores the grid, its merges and the hidden column. The two extra rows go back into
    // the boxes and the stored settings rather than into the sheet.
    EXPECT_EQ(GridAsTsv(sheet()), GridAsTsv(before));
    EXPECT_EQ(sheet().merges(), before.merges());
    EXPECT_EQ(sheet().columnWidth(sawncol::kHidden), 0);
    EXPECT_EQ(bench().sawnCustomerBox.text(), "调柯老板杉木锯材");
    EXPECT_EQ(bench().companyBox.text(), "林业站");
    EXPECT_EQ(stored("调货客户单位"), "调柯老板杉木锯材");
    EXPECT_EQ(stored("制表单位"), "林业站");

    // The opened sheet computes on as before.
    recalculate();
    EXPECT_EQ(totals()[4], "=2037元");  // 157 + 2000 - 120
}

TEST_F(SawnPageTest, FailedOrCancelledOpenChangesNothing) {
    const fs::path junk = m_drive.root() / "junk.Kv";
    // Plain text that is not a table file makes loading fail.
    std::ofstream(junk, std::ios::binary) << "not a table file";
    typeLine(1, {"4", "200", "50", "10", "5", "1000"});
    recalculate();
    const std::string sheetBefore = GridAsTsv(sheet());

    const struct {
        std::optional<std::string> answer;
        bool messageShown;
    } cases[] = {
        {std::nullopt, false},
        {Utf8FromPath(junk), true},
        {Utf8FromPath(m_drive.root() / "missing.Kv"), true},
    };
    for (const auto& c : cases) {
        m_desktop.messages.clear();
        m_desktop.openFileAnswers.push_back(c.answer);
        EXPECT_FALSE(page().open());
        EXPECT_EQ(GridAsTsv(sheet()), sheetBefore);
        // The boxes keep the texts the fixture started with.
        EXPECT_EQ(bench().sawnCustomerBox.text(), "调柯老板杉木锯材");
        EXPECT_EQ(bench().companyBox.text(), "duzezura");
        EXPECT_EQ(m_desktop.messages.size(), c.messageShown ? 1u : 0u);
    }
}

TEST_F(SawnPageTest, FailedSaveSaysSoAndKeepsTheSheet) {
    typeLine(1, {"4", "200", "50", "10", "5", "1000"});
    recalculate();
    const std::string sheetBefore = GridAsTsv(sheet());
    // The folder does not exist, so writing must fail. The message names the path, and no file
    // appears.
    const std::string file = Utf8FromPath(m_drive.root() / "no such folder" / "a.Kv");

    m_desktop.saveFileAnswers.push_back(file);
    EXPECT_FALSE(page().save());
    ASSERT_EQ(m_desktop.messages.size(), 1u);
    EXPECT_NE(m_desktop.messages[0].text.find(file), std::string::npos);
    EXPECT_EQ(GridAsTsv(sheet()), sheetBefore);
    EXPECT_FALSE(fs::exists(file));

    // Cancelling the dialog writes nothing and says nothing.
    m_desktop.messages.clear();
    EXPECT_FALSE(page().save());
    EXPECT_TRUE(m_desktop.messages.empty());
    EXPECT_EQ(GridAsTsv(sheet()), sheetBefore);
}

TEST_F(SawnPageTest, CustomerBoxIsRememberedOnEveryChange) {
    // Each change to the box is stored at once, including a change to empty.
    bench().sawnCustomerBox.setText("新客户");
    EXPECT_EQ(stored("调货客户单位"), "新客户");
    bench().sawnCustomerBox.setText("");
    EXPECT_EQ(stored("调货客户单位"), "");
}

// ---- companion command line ---------------------------------------------------

TEST(CliSawn, PrintsTheComputedSheet) {
    // The first line gives 157 in whole yuan or 157.46 in precise mode. The second gives 2 m3 and
    // 2000 yuan, and its remark 待检 passes through to the output.
    const std::string lines = "3.6\t150\t18\t12\t\t1350\n4\t200\t50\t10\t5\t1000\t待检\n";
    const struct {
        const char* args;
        const char* value;
        const char* totals;
    } cases[] = {
        {"sawn", "157", "合计\t=5捆(支)\t\t=2.11664立方\t\t=2157元\t-运费 元\t=2157元\t\t\n"},
        {"sawn --precise", "157.46",
         "合计\t=5捆(支)\t\t=2.11664立方\t\t=2157.46元\t-运费 元\t=2157.46元\t\t\n"},
        {"sawn --freight '-运费 1.5元'", "157",
         "合计\t=5捆(支)\t\t=2.11664立方\t\t=2157元\t-运费 1.5元\t=2155元\t\t\n"},
        {"sawn --precise --freight '-运费 1.5元'", "157.46",
         "合计\t=5捆(支)\t\t=2.11664立方\t\t=2157.46元\t-运费 1.5元\t=2155.96元\t\t\n"},
    };
    for (const auto& c : cases) {
        const auto run = test::RunCli(c.args, lines);
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        // A fresh sheet has three lines, so after the two given lines a third, empty one prints
        // with volume and value 0. With freight 1.5 the net is 2157 - 1.5 = 2155.5, cut to 2155,
        // or 2155.96 precise.
        const std::string expected =
            "长(M)\t宽(mm)\t厚(mm)\t支/捆\t捆(把)\t单价(立方/元)\t材积(立方)\t价值(元)\t备注\t\n"
            "3.6\t150\t18\t12\t\t1350\t0.11664\t" +
            std::string(c.value) +
            "\t\t\n"
            "4\t200\t50\t10\t5\t1000\t2\t2000\t待检\t\n"
            "\t\t\t\t\t\t0\t0\t\t\n" +
            c.totals;
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliSawn, AddsRowsAndSavesAsTheSaveCommandDoes) {
    std::string lines;
    for (int i = 0; i < 12; ++i) lines += "2\t100\t10\t\t \t500\n";
    // The process id keeps concurrent runs from writing into the same folder.
    const fs::path dir = fs::temp_directory_path() / ("csb-sawn-cli-" + std::to_string(test::ProcessId()));
    fs::create_directories(dir);
    const std::string file = Utf8FromPath(dir / "out.Kv");

    const auto run = test::RunCli("sawn --company 林业站 --customer '王 老板' -o '" + file + "'", lines);
    ASSERT_EQ(run.status, 0) << run.err;
    Grid saved;
    ASSERT_TRUE(TableFile::Load(saved, file));
    // 12 lines are more than the 3 of a fresh sheet, so rows are added: 12 lines, header, totals,
    // company and customer make 16.
    ASSERT_EQ(saved.rowCount(), 12 + 4);
    EXPECT_EQ(saved.text(1, sawncol::kBundles), " ");  // a space stays a space, and makes the volume 0
    EXPECT_EQ(saved.text(1, sawncol::kVolume), "0");
    EXPECT_EQ(saved.text(13, 3), "=0立方");
    EXPECT_EQ(saved.text(13, 1), "=0捆(支)");
    EXPECT_EQ(saved.text(14, 0), "林业站");
    EXPECT_EQ(saved.text(15, 0), "王 老板");
    // What was printed is what was saved, without the two trailing rows.
    saved.deleteRow(15);
    saved.deleteRow(14);
    EXPECT_EQ(run.out, GridAsTsv(saved));
    fs::remove_all(dir);
}

TEST(CliSawn, ErrorsAndWarnings) {
    const struct {
        const char* args;
        const char* input;
        int status;
        const char* errContains;
    } cases[] = {
        {"sawn --nope", "", 2, "usage"},
        {"sawn --freight", "", 2, "usage"},
        {"sawn -o", "", 2, "usage"},
        {"sawn", "1\t2\t3\t4\t5\t6\t7\t8\n", 2, "line 1"},
        {"sawn -o /nonexistent-folder/x.Kv", "1\t1\t1\t\t\t1\n", 1, "/nonexistent-folder/x.Kv"},
        // The over-limit message goes to standard error; the sheet is still printed.
        {"sawn", "1000\t1000\t1000\t\t\t3000000\n", 0, "请使用精确计算"},
    };
    for (const auto& c : cases) {
        const auto run = test::RunCli(c.args, c.input);
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.errContains), std::string::npos) << run.err;
    }
    const auto big = test::RunCli("sawn", "1000\t1000\t1000\t\t\t3000000\n");
    // Even in whole-yuan mode the 3,000,000,000 value prints as its full number.
    EXPECT_NE(big.out.find("\t3000000000\t"), std::string::npos) << big.out;
}

}  // namespace
}  // namespace csb
