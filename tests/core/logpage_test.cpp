// The log page driven the way a clerk drives it: typing into the input row,
// pressing Enter, moving the list's cursor, clicking the page's buttons.

#include "logpage/LogPage.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileIo.h"

#include "../ProgramTest.h"
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "logpage/LogLayout.h"
#include "sawnpage/SawnPage.h"
#include "tables/TableFile.h"

namespace csb {
namespace {

namespace fs = std::filesystem;
using Row = std::vector<std::string>;

// The texts typed for one lot line; mode "1" prices per piece and an empty mode prices per cubic
// metre.
struct Line {
    std::string length, diameter, pieces, price, mode;
};

// The example lot: 4 x 20 x 10 at 1350, 4 x 22 x 8 at 1350, 2 x 8 x 5 at 20 per piece.
const std::vector<Line> kExampleLot = {
    {"4", "20", "10", "1350", ""}, {"4", "22", "8", "1350", ""}, {"2", "8", "5", "20", "1"}};

// The bench, desktop, store, bench() and restart() come from ProgramTest; these accessors name the
// page and its two grids.
class LogPageTest : public test::ProgramTest {
protected:
    LogPage& page() { return m_bench->logPage(); }
    Grid& input() { return m_bench->inputGrid; }
    Grid& list() { return m_bench->logGrid; }

    // Types a text into a cell of the input row and presses Enter, as a clerk does.
    void typeAndEnter(int column, const std::string& text) {
        // Goes through the same key handling as a clerk: the text is typed into an open edit and
        // committed by Return, not by setting it directly.
        input().setCurrentCell(kInputRow, column);
        input().beginEdit(text);
        input().pressKey(vk::Return);
    }

    // An empty text is still typed and entered, so it clears that cell.
    void setUpInput(const std::string& step, const std::string& fee) {
        typeAndEnter(inputcol::kStep, step);
        typeAndEnter(inputcol::kFee, fee);
    }

    void enter(const Line& line) {
        // The mode is typed first, so it is already set when Enter on the price adds the line.
        typeAndEnter(inputcol::kMode, line.mode);
        typeAndEnter(inputcol::kLength, line.length);
        typeAndEnter(inputcol::kDiameter, line.diameter);
        typeAndEnter(inputcol::kPieces, line.pieces);
        typeAndEnter(inputcol::kPrice, line.price);  // Enter on "单价(元)" adds the line
    }

    // clickPrecise toggles the mode, so it is clicked only when the wanted mode differs. The step
    // is left empty, so the diameter does not advance between lines.
    void enterLot(const std::vector<Line>& lines, const std::string& fee, bool precise) {
        if (precise != bench().precise()) bench().clickPrecise();
        setUpInput("", fee);
        for (const Line& line : lines) enter(line);
    }

    // The totals row is always the last row. With a fee its columns are label, pieces, volume,
    // value, fee and net; without one, columns 1 and 4 are blank and the value moves to column 5.
    Row totals() {
        Row row;
        for (int c = 0; c < 6; ++c) row.push_back(list().text(list().rowCount() - 1, c));
        return row;
    }
};

// Worked through: 10+8+5 = 23 pieces and 1.6+1.528+0.065 = 3.193 m3. The value is 2160+2062+100 =
// 4322, or 4322.8 when the second line keeps its fraction. In precise mode the fee is 12 × 3.193 =
// 38.316, shown as 38.32. In normal mode it is the nearest ten, 40, plus the units digit 2 of
// 4322, giving 42. A rate of 0 gives 0 + 2 = 2 in normal mode, but no fee at all in precise mode.
TEST_F(LogPageTest, ExampleLotTotalsUnderEachRateAndMode) {
    const struct {
        const char* fee;
        bool precise;
        Row totals;
    } cases[] = {
        {"12", false, {"合计", "=23支", "=3.1930立方", "=4322元", "-码费42元", "=4280元"}},
        {"12", true, {"合计", "=23支", "=3.1930立方", "=4322.8元", "-码费38.32元", "=4284.48元"}},
        {"", false, {"合计", "", "=23支", "=3.1930立方", "", "=4322元"}},
        {"0", false, {"合计", "=23支", "=3.1930立方", "=4322元", "-码费2元", "=4320元"}},
        {"0", true, {"合计", "", "=23支", "=3.1930立方", "", "=4322.8元"}},
    };
    for (const auto& c : cases) {
        restart();
        enterLot(kExampleLot, c.fee, c.precise);
        EXPECT_EQ(totals(), c.totals) << "rate '" << c.fee << "' precise " << c.precise;
        // One header row, three lines and the totals row.
        EXPECT_EQ(list().rowCount(), 5);
        EXPECT_TRUE(m_desktop.messages.empty());
    }
}

TEST_F(LogPageTest, LinesShowVolumeValueAndMode) {
    enterLot(kExampleLot, "12", false);
    const std::vector<Row> lines = {
        {"4", "20", "10", "1.6", "1350", "2160", "立方/元"},
        {"4", "22", "8", "1.528", "1350", "2062", "立方/元"},
        {"2", "8", "5", "0.065", "20", "100", "支/元"},
    };
    // List rows start at 1 because row 0 is the header. The per-cubic-metre value drops its
    // fraction (1.528 × 1350 = 2062.8 shows 2062), and the per-piece line is 5 × 20 = 100.
    for (int r = 0; r < 3; ++r) {
        Row row;
        for (int c = 0; c < 7; ++c) row.push_back(list().text(r + 1, c));
        EXPECT_EQ(row, lines[r]) << "line " << r + 1;
    }
}

TEST_F(LogPageTest, FeeRoundsUpToTheValuesUnitsDigit) {
    // Exact fee 44, nearest ten 40, units digit of 2160 gives 40, not above 44: 50.
    enterLot({{"4", "20", "10", "1350", ""}}, "27.5", false);
    EXPECT_EQ(totals()[4], "-码费50元");
    EXPECT_EQ(totals()[5], "=2110元");
    // Precise mode shows the exact fee 27.5 × 1.6 = 44, so the net is 2160 − 44 = 2116.
    bench().clickPrecise();
    EXPECT_EQ(totals()[4], "-码费44元");
    EXPECT_EQ(totals()[5], "=2116元");
}

TEST_F(LogPageTest, PreciseToggleRecalculatesTheWholeListAtOnce) {
    // What a save right after the click stores: the lines' values too, not
    // only the net of the totals row.
    enterLot(kExampleLot, "12", false);
    ASSERT_EQ(list().text(2, logcol::kValue), "2062");
    bench().clickPrecise();
    EXPECT_EQ(list().text(2, logcol::kValue), "2062.8");
    EXPECT_EQ(totals(), (Row{"合计", "=23支", "=3.1930立方", "=4322.8元", "-码费38.32元", "=4284.48元"}));
    bench().clickPrecise();
    EXPECT_EQ(list().text(2, logcol::kValue), "2062");
    EXPECT_EQ(totals(), (Row{"合计", "=23支", "=3.1930立方", "=4322元", "-码费42元", "=4280元"}));
}

// The piece count stays a whole number after each line, so two lines of 2.5 give 4, not 5.
TEST_F(LogPageTest, PiecesAreSummedAsWholeNumbersAfterEachAddition) {
    enterLot({{"4", "20", "2.5", "10", "1"}, {"4", "20", "2.5", "10", "1"}}, "12", false);
    EXPECT_EQ(totals()[1], "=4支");
}

// Even with a rate of 12 typed, moving the cursor onto an empty list puts the totals row into the
// no-fee arrangement, with blank placeholders.
TEST_F(LogPageTest, EmptyListShowsThePlaceholdersInTheNoFeeArrangement) {
    setUpInput("", "12");
    list().setCurrentCell(1, logcol::kPieces);
    EXPECT_EQ(totals(), (Row{"合计", "", "= 支", "= 立方", "", "= 元"}));
}

TEST_F(LogPageTest, TypedFeeOverridesUntilTheNextFullRecalculation) {
    enterLot(kExampleLot, "12", false);
    const int totalsRow = list().rowCount() - 1;
    bench().focus(list());
    list().setCurrentCell(totalsRow, logtotal::kFee);
    list().beginEdit("150");
    // The net-only pass keeps the typed fee: 4322 − 150 = 4172.
    list().pressKey(vk::Return);  // to column 5: the net-only recalculation
    EXPECT_EQ(list().currentColumn(), logtotal::kNet);
    EXPECT_EQ(totals()[5], "=4172元");
    list().pressKey(vk::Return);  // to column 6: the full recalculation
    EXPECT_EQ(totals()[4], "-码费42元");
    EXPECT_EQ(totals()[5], "=4280元");
}

TEST_F(LogPageTest, NetOnlyOnTheNoFeeFormComputesTheRightNet) {
    enterLot(kExampleLot, "", false);
    list().setCurrentCell(list().rowCount() - 1, logtotal::kNet);  // would read the volume as the value
    EXPECT_EQ(totals(), (Row{"合计", "", "=23支", "=3.1930立方", "", "=4322元"}));
}

// With a step of 2, the input diameter moves from 4 to 6 once the line is added, ready for the
// next line of the lot.
TEST_F(LogPageTest, EntryAdvancesTheDiameterAndLeavesTheCursorOnPieces) {
    typeAndEnter(inputcol::kStep, "2");
    enter({"4", "4", "7", "20", ""});
    EXPECT_EQ(list().text(1, logcol::kDiameter), "4");
    EXPECT_EQ(input().text(kInputRow, inputcol::kDiameter), "6");
    EXPECT_EQ(input().currentRow(), kInputRow);
    EXPECT_EQ(input().currentColumn(), inputcol::kPieces);

    page().clearInput();
    enter({"4", "4", "7", "20", ""});
    EXPECT_EQ(input().text(kInputRow, inputcol::kDiameter), "4");  // no step: the diameter stays
}

TEST_F(LogPageTest, ModeKeysAnywhereInTheInputRow) {
    const struct {
        int key;
        const char* mode;
    } cases[] = {{vk::Control, "1"}, {vk::Shift, ""}, {vk::Add, "1"}, {vk::Subtract, ""}};
    // Control and Add set per-piece pricing, Shift and Subtract clear it, and this holds whichever
    // input column has the cursor.
    for (int column : {0, 3, 6}) {
        for (const auto& c : cases) {
            input().setCurrentCell(kInputRow, column);
            input().pressKey(c.key);
            EXPECT_EQ(input().text(kInputRow, inputcol::kMode), c.mode)
                << "key " << c.key << " column " << column;
        }
    }
}

// Any cursor move rewrites edited mode cells as mode texts: "0" reads as per piece, and any
// unrecognised text such as "x" reads as per cubic metre.
TEST_F(LogPageTest, EditedModeCellsBecomeModeTexts) {
    enterLot({{"2", "8", "5", "20", ""}, {"2", "8", "5", "20", "1"}}, "12", false);
    list().setText(1, logcol::kMode, "0");
    list().setText(2, logcol::kMode, "x");
    list().setCurrentCell(1, logcol::kLength);
    EXPECT_EQ(list().text(1, logcol::kMode), "支/元");
    EXPECT_EQ(list().text(2, logcol::kMode), "立方/元");
}

TEST_F(LogPageTest, OverLimitLineWarnsOnEveryPassOnlyWithoutPreciseMode) {
    // 10 pieces × 1,000,000,000 = 10,000,000,000, past 32 bits, which raises the first warning.
    enterLot({{"4", "20", "10", "1000000000", "1"}}, "12", false);
    EXPECT_EQ(m_desktop.messages.size(), 1u);
    // Beyond 32 bits the value shows its true whole number.
    EXPECT_EQ(list().text(1, logcol::kValue), "10000000000");
    list().setCurrentCell(1, logcol::kLength);
    EXPECT_EQ(m_desktop.messages.size(), 2u);
    EXPECT_EQ(m_desktop.messages.back().caption, "提示：");

    // The toggle recalculates too, yet after it neither that pass nor the next cursor move adds a
    // message.
    bench().clickPrecise();
    list().setCurrentCell(1, logcol::kDiameter);
    EXPECT_EQ(m_desktop.messages.size(), 2u);
}

TEST_F(LogPageTest, DeletingALineRecalculatesAndSparesHeaderAndTotals) {
    enterLot(kExampleLot, "12", false);
    // Row −1, the header row 0, the totals row 4 and row 5 past the end are all refused, and the
    // list stays untouched.
    for (int row : {-1, 0, 4, 5}) EXPECT_FALSE(page().deleteLine(row)) << row;
    EXPECT_EQ(list().rowCount(), 5);

    ASSERT_TRUE(page().deleteLine(2));
    EXPECT_EQ(list().rowCount(), 4);
    // The former third line, diameter 8, has moved up to row 2.
    EXPECT_EQ(list().text(2, logcol::kDiameter), "8");
    // 2160 + 100 yuan over 1.665 m3: the fee 19.98 becomes 20.
    EXPECT_EQ(totals(), (Row{"合计", "=15支", "=1.6650立方", "=2260元", "-码费20元", "=2240元"}));
    EXPECT_TRUE(page().modified());

    ASSERT_TRUE(page().deleteLine(1));
    ASSERT_TRUE(page().deleteLine(1));
    EXPECT_FALSE(page().deleteLine(1));  // only the totals row is left
    EXPECT_EQ(totals(), (Row{"合计", "", "= 支", "= 立方", "", "= 元"}));
}

// Unlike an empty list reached by moving the cursor, clearList leaves the placeholders in the fee
// arrangement and also clears the remarks of row 1.
TEST_F(LogPageTest, ClearListLeavesThePlaceholdersAndTheNextLineGoesToRowOne) {
    enterLot(kExampleLot, "12", false);
    list().setText(1, logcol::kRemark, "remark");
    page().clearList();
    EXPECT_EQ(list().rowCount(), 2);
    EXPECT_EQ(totals(), (Row{"合计", "= 支", "= 立方", "= 元", "-码费 元", "= 元"}));
    EXPECT_EQ(list().text(1, logcol::kRemark), "");
    enter({"4", "20", "10", "1350", ""});
    EXPECT_EQ(list().text(1, logcol::kLength), "4");
    EXPECT_EQ(list().rowCount(), 3);
}

// A cell still being typed into is thrown away, not committed, by both clear actions, in the input
// row and in the list alike.
TEST_F(LogPageTest, ClearingDropsACellBeingTypedInto) {
    enterLot(kExampleLot, "12", false);
    input().setCurrentCell(kInputRow, inputcol::kLength);
    input().beginEdit("4.5");
    page().clearInput();
    for (int c = 0; c < kInputColumns; ++c) EXPECT_EQ(input().text(kInputRow, c), "") << "input column " << c;

    list().setCurrentCell(1, logcol::kLength);
    list().beginEdit("6");
    page().clearList();
    EXPECT_EQ(totals(), (Row{"合计", "= 支", "= 立方", "= 元", "-码费 元", "= 元"}));
}

// 1e10 × 1e10 per piece is past the 64-bit range, so the value stops at its largest value instead
// of wrapping. The 1e30 pieces push the total count to the same limit.
TEST_F(LogPageTest, ValuesAndCountsNoIntegerHoldsStopAtTheLimit) {
    // Far past any real lot, but a typo must not wrap into a negative value.
    enterLot({{"4", "20", "1e10", "1e10", "1"}, {"4", "20", "1e30", "1", "1"}}, "12", false);
    EXPECT_EQ(list().text(1, logcol::kValue), "9223372036854775807");
    EXPECT_EQ(list().text(1, logcol::kVolume).front(), '1');
    EXPECT_EQ(ExtractNumberText(totals()[1]), "9223372036854775807");
}

TEST_F(LogPageTest, SaveThenOpenRestoresListAndBoxes) {
    enterLot(kExampleLot, "12", false);
    const fs::path file = m_drive.root() / PathFromUtf8("收购柯老板原杉木.Kv");
    bench().companyBox.setText("林场");
    list().setCurrentCell(2, logcol::kVolume);
    m_desktop.saveFileAnswers.push_back(Utf8FromPath(file));
    // The dialog's answer is queued before the call; the initial name comes from the customer box
    // and the filter allows only .Kv files.
    page().save();

    ASSERT_EQ(m_desktop.saveFileRequests.size(), 1u);
    EXPECT_EQ(m_desktop.saveFileRequests[0].initialName, "收购柯老板原杉木");
    EXPECT_EQ(m_desktop.saveFileRequests[0].filter, "保存文件(*.Kv)|*.Kv");
    EXPECT_FALSE(list().hasCurrentCell());
    EXPECT_FALSE(input().hasCurrentCell());
    EXPECT_EQ(list().rowCount(), 5);

    Grid saved;
    ASSERT_TRUE(TableFile::Load(saved, Utf8FromPath(file)));
    // The file holds the five list rows, then the company in row 5 and the customer in row 6.
    ASSERT_EQ(saved.rowCount(), 7);
    EXPECT_EQ(saved.text(5, 0), "林场");
    EXPECT_EQ(saved.text(6, 0), "收购柯老板原杉木");

    // The list is copied before it is cleared and both boxes are changed, so the checks below show
    // that open restored them.
    const Grid before(list());
    page().clearList();
    bench().companyBox.setText("other");
    bench().logCustomerBox.setText("other");
    m_desktop.openFileAnswers.push_back(Utf8FromPath(file));
    page().open();
    EXPECT_EQ(list().rowCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 8; ++c) EXPECT_EQ(list().text(r, c), before.text(r, c)) << r << "," << c;
    // The parking column stays hidden after opening.
    EXPECT_EQ(list().columnWidth(logcol::kParking), 0);
    EXPECT_EQ(bench().companyBox.text(), "林场");
    EXPECT_EQ(bench().logCustomerBox.text(), "收购柯老板原杉木");
    EXPECT_EQ(m_store->read("收货客户单位"), "收购柯老板原杉木");
    EXPECT_EQ(m_store->read("制表单位"), "林场");
}

TEST_F(LogPageTest, ReopenedLotKeepsItsUnloadingFee) {
    enterLot(kExampleLot, "12", false);
    const Row before = totals();
    const fs::path file = m_drive.root() / "甲.Kv";
    m_desktop.saveFileAnswers.push_back(file.string());
    ASSERT_TRUE(page().save());

    // Only the saved copy keeps the rate, in the hidden cell of its totals row.
    Grid saved;
    ASSERT_TRUE(TableFile::Load(saved, file.string()));
    // The rate is kept only in the saved file's hidden cell of the totals row; the list on screen
    // never shows it.
    EXPECT_EQ(saved.text(4, logcol::kParking), "12");
    EXPECT_EQ(list().text(4, logcol::kParking), "");

    page().clearList();
    page().clearInput();
    m_desktop.openFileAnswers.push_back(file.string());
    ASSERT_TRUE(page().open());
    // Opening puts the kept rate back into the input row's fee cell without marking the page as
    // modified.
    EXPECT_EQ(input().text(kInputRow, inputcol::kFee), "12");
    EXPECT_EQ(list().text(4, logcol::kParking), "");
    EXPECT_FALSE(page().modified());

    // The first click into the list recalculates with the fee, as saved.
    bench().focus(list());
    list().setCurrentCell(2, logcol::kPieces);
    EXPECT_EQ(totals(), before);
    m_desktop.saveFileAnswers.push_back(file.string());
    ASSERT_TRUE(page().save());
    ASSERT_TRUE(TableFile::Load(saved, file.string()));
    EXPECT_EQ(saved.text(4, logtotal::kFee), "-码费42元");
    EXPECT_EQ(saved.text(4, logtotal::kNet), "=4280元");
}

TEST_F(LogPageTest, OpeningSetsTheFeeRateOnlyFromWhatTheFileTells) {
    // A rate typed for the next lot meets a file that kept its rate, a file
    // saved without a fee, and an older file with a fee but no rate kept.
    const struct {
        const char* name;
        const char* savedRate;
        bool keepRate;
        const char* rateAfterOpen;
    } cases[] = {
        {"kept rate", "27.5", true, "27.5"},
        {"no fee", "", true, ""},
        {"older file with a fee", "12", false, "15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        enterLot(kExampleLot, c.savedRate, false);
        const Row before = totals();
        const fs::path file = m_drive.root() / "乙.Kv";
        m_desktop.saveFileAnswers.push_back(file.string());
        ASSERT_TRUE(page().save());
        if (!c.keepRate) {
            Grid older;
            ASSERT_TRUE(TableFile::Load(older, file.string()));
            // Blanking the hidden cell makes the file look like one saved without a kept rate.
            older.setText(4, logcol::kParking, "");
            ASSERT_TRUE(TableFile::Save(older, file.string()));
        }
        setUpInput("", "15");
        m_desktop.openFileAnswers.push_back(file.string());
        ASSERT_TRUE(page().open());
        EXPECT_EQ(input().text(kInputRow, inputcol::kFee), c.rateAfterOpen);
        if (c.keepRate) {
            list().setCurrentCell(1, logcol::kLength);
            EXPECT_EQ(totals(), before);
        }
    }
}

TEST_F(LogPageTest, FailedOpenAndSaveChangeNothingAndSaySo) {
    enterLot(kExampleLot, "12", false);
    const Grid before(list());
    const fs::path broken = m_drive.root() / "broken.Kv";
    std::ofstream(broken) << "not a table";
    m_desktop.openFileAnswers.push_back(Utf8FromPath(broken));
    // A file that is no table leaves the list and the customer box as they were, and the message
    // names the file.
    page().open();
    EXPECT_TRUE(list().sameContent(before));
    EXPECT_EQ(bench().logCustomerBox.text(), "收购柯老板原杉木");
    ASSERT_EQ(m_desktop.messages.size(), 1u);
    EXPECT_NE(m_desktop.messages[0].text.find("broken.Kv"), std::string::npos);

    // A folder that does not exist makes the save fail; that message names the target file.
    m_desktop.saveFileAnswers.push_back(Utf8FromPath(m_drive.root() / "no-such-folder" / "x.Kv"));
    page().save();
    EXPECT_TRUE(list().sameContent(before));
    ASSERT_EQ(m_desktop.messages.size(), 2u);
    EXPECT_NE(m_desktop.messages[1].text.find("x.Kv"), std::string::npos);

    page().open();  // cancelled
    EXPECT_TRUE(list().sameContent(before));
}

// The open and save dialogs start where this page last opened or saved a
// file; another page keeps its own folder.
TEST_F(LogPageTest, DialogsStartInThePagesLastFolder) {
    enterLot(kExampleLot, "12", false);
    const fs::path first = m_drive.root() / "一月", second = m_drive.root() / "二月";
    fs::create_directories(first);
    fs::create_directories(second);
    m_desktop.saveFileAnswers.push_back((first / "甲.Kv").string());
    ASSERT_TRUE(page().save());

    page().open();  // cancelled
    ASSERT_FALSE(m_desktop.openFileRequests.empty());
    EXPECT_EQ(PathFromUtf8(m_desktop.openFileRequests.back().folder), first);

    fs::copy_file(first / "甲.Kv", second / "乙.Kv");
    m_desktop.openFileAnswers.push_back((second / "乙.Kv").string());
    ASSERT_TRUE(page().open());
    // An empty answer cancels this save dialog; only the folder it started in matters here.
    m_desktop.saveFileAnswers.push_back(std::nullopt);
    page().save();
    EXPECT_EQ(PathFromUtf8(m_desktop.saveFileRequests.back().folder), second);

    // The sawn page keeps its own folder and has not opened or saved anything yet.
    bench().sawnPage().open();  // cancelled
    EXPECT_EQ(m_desktop.openFileRequests.back().folder, "");
}

TEST_F(LogPageTest, NarrowColumnsCollapseAndWidthsAreStored) {
    // The width is set first and the change event raised afterwards. The too-narrow column then
    // collapses to 0, and that width is stored together with the widths of the other columns.
    list().setColumnWidth(logcol::kPieces, 8);
    list().raiseColumnWidthChanged();
    EXPECT_EQ(list().columnWidth(logcol::kPieces), 0);
    EXPECT_EQ(m_store->read("原木表格列宽2"), "0");
    EXPECT_EQ(m_store->read("原木表格列宽7"), "156");
}

}  // namespace
}  // namespace csb
