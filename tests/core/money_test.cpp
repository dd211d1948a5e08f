// Money as the clerk sees it on the pages: whole yuan that are never one
// short, and negative totals that keep their sign from the list through the
// saved file into the month's report.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../ProgramTest.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "reportpage/ReportLayout.h"
#include "reportpage/ReportPage.h"
#include "sawnpage/SawnLayout.h"
#include "sawnpage/SawnPage.h"

namespace csb {
namespace {

namespace fs = std::filesystem;
using Row = std::vector<std::string>;

class MoneyTest : public test::ProgramTest {
protected:
    Grid& input() { return m_bench->inputGrid; }
    Grid& list() { return m_bench->logGrid; }
    Grid& sheet() { return m_bench->sawnGrid; }
    Grid& report() { return m_bench->reportGrid; }

    // The log page: a cell of the input row typed and left with Enter; the
    // fee rate once, then the line, Enter on the price adding it.
    void typeAndEnter(int column, const std::string& text) {
        input().setCurrentCell(kInputRow, column);
        input().beginEdit(text);
        input().pressKey(vk::Return);
    }
    void enterLogLine(const std::string& fee, const std::array<std::string, 5>& line) {
        typeAndEnter(inputcol::kFee, fee);
        const int columns[] = {inputcol::kMode, inputcol::kLength, inputcol::kDiameter, inputcol::kPieces,
                               inputcol::kPrice};
        for (int i = 0; i < 5; ++i) typeAndEnter(columns[i], line[static_cast<std::size_t>(i)]);
    }
    Row logTotals() {
        Row row;
        for (int c = 0; c < 6; ++c) row.push_back(list().text(list().rowCount() - 1, c));
        return row;
    }

    // The sawn page: a line typed cell by cell with Enter, then a move that
    // recalculates.
    void typeSawnLine(const std::array<std::string, 6>& line) {
        sheet().setCurrentCell(1, 0);
        for (const std::string& field : line) {
            sheet().beginEdit(field);
            sheet().pressKey(vk::Return);
        }
    }
    void typeSawnCell(int row, int column, const std::string& text) {
        sheet().setCurrentCell(row, column);
        sheet().beginEdit(text);
        sheet().pressKey(vk::Return);
    }
    void recalculateSheet() {
        sheet().clearCurrentCell();
        sheet().setCurrentCell(1, 0);
    }
    std::string sawnTotal(int column) { return sheet().text(sheet().rowCount() - 1, column); }

    fs::path folder() const { return m_drive.root() / "月报"; }
    std::string reportTotal(int column) { return report().text(report().rowCount() - 1, column); }
};

// ---- whole yuan ---------------------------------------------------------------

// Products that come out one rounding below a whole number in doubles (13.12 x
// 1200 is 15743.999999999998) give that whole number, in the line, the total
// and the net; their neighbours keep their plain whole part.
TEST_F(MoneyTest, WholeYuanOnTheLogPage) {
    const struct {
        std::array<std::string, 5> line;  // mode, length, diameter, pieces, price
        const char* volume;
        const char* value;
    } cases[] = {
        {{"", "4", "42", "20", "1200"}, "13.12", "15744"},
        {{"", "4", "42", "19", "1200"}, "12.464", "14956"},
        {{"", "4", "42", "20", "1201"}, "13.12", "15757"},
        {{"", "3.7", "60", "30", "2925"}, "36.12", "105651"},
        {{"", "3.7", "60", "31", "2925"}, "37.324", "109172"},
        {{"", "3.7", "60", "30", "2924"}, "36.12", "105614"},
        {{"", "6.7", "17", "20", "2985"}, "4.6", "13731"},
        {{"", "6.7", "17", "19", "2985"}, "4.37", "13044"},
        {{"", "6.7", "17", "20", "2986"}, "4.6", "13735"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line[1] + " m x " + c.line[2] + " cm x " + c.line[3] + " at " + c.line[4]);
        m_bench->logPage().clearList();
        enterLogLine("", c.line);
        EXPECT_EQ(list().text(1, logcol::kVolume), c.volume);
        EXPECT_EQ(list().text(1, logcol::kValue), c.value);
        const std::string yuan = std::string("=") + c.value + "元";
        EXPECT_EQ(logTotals()[logtotal::kNet], yuan);
    }
}

TEST_F(MoneyTest, WholeYuanOnTheSawnPage) {
    const struct {
        std::array<std::string, 6> line;  // length, width, thickness, pieces, bundles, price
        const char* volume;
        const char* value;
    } cases[] = {
        {{"4", "230", "50", "120", "", "2150"}, "5.52", "11868"},  // 11867.999999999998
        {{"4", "230", "50", "120", "", "2149"}, "5.52", "11862"},
        {{"4", "230", "50", "120", "", "2151"}, "5.52", "11873"},
        {{"4", "230", "50", "119", "", "2150"}, "5.474", "11769"},
        {{"4", "190", "30", "200", "", "2350"}, "4.56", "10716"},  // 10715.999999999998
        {{"4", "230", "40", "500", "", "1285"}, "18.4", "23644"},  // 23643.999999999996
        {{"4", "60", "40", "120", "", "1375"}, "1.152", "1584"},   // 1583.9999999999998
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line[0] + " x " + c.line[1] + " x " + c.line[2] + " x " + c.line[3] + " at " +
                     c.line[5]);
        m_bench->sawnPage().clearData();
        typeSawnLine(c.line);
        recalculateSheet();
        EXPECT_EQ(sheet().text(1, sawncol::kVolume), c.volume);
        EXPECT_EQ(sheet().text(1, sawncol::kValue), c.value);
        EXPECT_EQ(sawnTotal(sawntotal::kNet), std::string("=") + c.value + "元");
    }
}

// ---- negative totals ----------------------------------------------------------

// A lot of returned logs: the list shows its true negative net, and the
// month's receipt report takes it off the other lists instead of adding it.
TEST_F(MoneyTest, NegativeLogListKeepsItsSignIntoTheReceiptReport) {
    LogPage& log = m_bench->logPage();
    // 2 pieces returned at 120 each, per piece, unloading fee rate 30:
    // -0.32 x 30 = -9.6 to tens is -10; its digits with the units digit of
    // -240 make a fee of 10, so the net is -250 (not 240 - 10 = 230).
    enterLogLine("30", {"1", "4", "20", "-2", "120"});
    EXPECT_EQ(logTotals(), (Row{"合计", "=-2支", "=-0.3200立方", "=-240元", "-码费10元", "=-250元"}));
    // A move onto the value cell of the totals recomputes only the net.
    list().setCurrentCell(list().rowCount() - 1, logcol::kValue);
    EXPECT_EQ(logTotals()[logtotal::kNet], "=-250元");

    fs::create_directories(folder());
    m_desktop.saveFileAnswers.push_back((folder() / "退货.Kv").string());
    ASSERT_TRUE(log.save());

    // A normal lot: 4 m x 20 cm, 10 pieces at 1350, fee rate 12 -> net 2140.
    log.clearList();
    enterLogLine("12", {"", "4", "20", "10", "1350"});
    ASSERT_EQ(logTotals()[logtotal::kNet], "=2140元");
    m_desktop.saveFileAnswers.push_back((folder() / "收货.Kv").string());
    ASSERT_TRUE(log.save());
    ASSERT_TRUE(m_desktop.messages.empty());

    m_desktop.folderAnswers.push_back(folder().string());
    ASSERT_TRUE(m_bench->reportPage().receiptReport());
    EXPECT_EQ(reportTotal(reportcol::kPieces), "=8支");
    EXPECT_EQ(reportTotal(reportcol::kValue), "=1920元");  // 2160 - 240
    EXPECT_EQ(reportTotal(reportcol::kNet), "=1890元");    // 2140 - 250
}

// Freight above the value of a sheet leaves a negative net, which the
// transfer report subtracts.
TEST_F(MoneyTest, NegativeSawnNetKeepsItsSignIntoTheTransferReport) {
    SawnPage& sawn = m_bench->sawnPage();
    fs::create_directories(folder());
    const struct {
        const char* name;
        const char* price;
        const char* freight;
        const char* net;
    } sheets[] = {
        {"亏.Kv", "10000", "-运费 350元", "=-250元"},  // 0.01 m3 at 10000 is 100
        {"盈.Kv", "100000", "-运费 50元", "=950元"},
    };
    for (const auto& s : sheets) {
        sawn.clearData();
        typeSawnLine({"4", "100", "25", "", "", s.price});
        typeSawnCell(sheet().rowCount() - 1, sawntotal::kFreight, s.freight);
        recalculateSheet();
        EXPECT_EQ(sawnTotal(sawntotal::kNet), s.net) << s.name;
        m_desktop.saveFileAnswers.push_back((folder() / s.name).string());
        ASSERT_TRUE(sawn.save());
    }
    ASSERT_TRUE(m_desktop.messages.empty());

    m_desktop.folderAnswers.push_back(folder().string());
    ASSERT_TRUE(m_bench->reportPage().transferReport());
    EXPECT_EQ(reportTotal(reportcol::kNet), "=700元");  // 950 - 250
}

}  // namespace
}  // namespace csb
