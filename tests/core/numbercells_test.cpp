// Number cells whose text is not wholly a number: what is read from them,
// which cells of each page count, and the note the clerk is shown.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/Numbers.h"
#include "grid/Grid.h"
#include "logpage/LogLayout.h"
#include "pagekit/NumberCells.h"
#include "sawnpage/SawnLayout.h"

namespace csb {
namespace {

TEST(NumberReading, ReadsAsTheRulesDoAndTellsWhetherAllOfTheTextWentIn) {
    const struct {
        const char* text;
        double value;
        bool whole;
    } cases[] = {
        {"12.5", 12.5, true},     {" 4 ", 4, true},    {"1e-05", 1e-05, true}, {"-3", -3, true},
        {"１２．５", 12.5, true},  // full-width digits and point fold first
        {"　７　", 7, true},       // so does the ideographic space
        {"5o", 5, false},         {"1,200", 1, false}, {"3,5", 3, false},      {"12.5立方", 12.5, false},
        {"abc", 0, false},        {"", 0, false},      {" ", 0, false},        {"=12支", 0, false},
    };
    for (const auto& c : cases) {
        const NumberReading reading = ReadNumber(c.text);
        EXPECT_DOUBLE_EQ(reading.value, c.value) << c.text;
        EXPECT_DOUBLE_EQ(reading.value, ToNumber(c.text)) << c.text;
        EXPECT_EQ(reading.whole, c.whole) << c.text;
    }
    // Beyond the decimal form, what the C library reads counts as its
    // decimal prefix, as in every calculation, and so is not whole.
    for (const char* text : {"0x10", "inf", "nan", "1e999", "-1e999", "1e5x", "1e"}) {
        const NumberReading reading = ReadNumber(text);
        EXPECT_DOUBLE_EQ(reading.value, ToNumber(text)) << text;
        EXPECT_FALSE(reading.whole) << text;
    }
    EXPECT_TRUE(ReadNumber("+.5").whole);
}

TEST(NumberReading, NoteSaysWhatWasReadUnlessTheCellIsEmptyOrANumber) {
    EXPECT_EQ(OddNumberNote("5o"), "这一格不全是数字，计算时按 5 算");
    EXPECT_EQ(OddNumberNote("1,200"), "这一格不全是数字，计算时按 1 算");
    EXPECT_EQ(OddNumberNote("abc"), "这一格不全是数字，计算时按 0 算");
    EXPECT_EQ(OddNumberNote(" "), "这一格不全是数字，计算时按 0 算");  // a space factor counts as 0
    EXPECT_EQ(OddNumberNote(""), std::nullopt);
    EXPECT_EQ(OddNumberNote("1350"), std::nullopt);
    EXPECT_EQ(OddNumberNote("０．５"), std::nullopt);
    EXPECT_EQ(OddNumberNote("0x10"), "这一格不全是数字，计算时按 0 算");
    EXPECT_EQ(OddNumberNote("1e999"), "这一格不全是数字，计算时按 0 算");
}

TEST(NumberReading, EachPageSaysWhichOfItsCellsAreNumbers) {
    // The input row but its pricing code; nothing in the header row.
    EXPECT_TRUE(IsInputNumberCell(kInputRow, inputcol::kFee));
    EXPECT_TRUE(IsInputNumberCell(kInputRow, inputcol::kPrice));
    EXPECT_FALSE(IsInputNumberCell(kInputRow, inputcol::kMode));
    EXPECT_FALSE(IsInputNumberCell(0, inputcol::kFee));

    // A list of two lines: rows 1 and 2, length to value; not the totals.
    Grid list(4, kLogColumns, 1, 0);
    EXPECT_TRUE(IsLogNumberCell(list, 1, logcol::kLength));
    EXPECT_TRUE(IsLogNumberCell(list, 2, logcol::kValue));
    EXPECT_FALSE(IsLogNumberCell(list, 2, logcol::kMode));
    EXPECT_FALSE(IsLogNumberCell(list, 2, logcol::kRemark));
    EXPECT_FALSE(IsLogNumberCell(list, 0, logcol::kLength));
    EXPECT_FALSE(IsLogNumberCell(list, 3, logcol::kPieces));

    Grid sheet(kSawnDesignRows, kSawnColumns, 1, 0);
    EXPECT_TRUE(IsSawnNumberCell(sheet, 1, sawncol::kBundles));
    EXPECT_TRUE(IsSawnNumberCell(sheet, 3, sawncol::kValue));
    EXPECT_FALSE(IsSawnNumberCell(sheet, 3, sawncol::kRemark));
    EXPECT_FALSE(IsSawnNumberCell(sheet, 4, sawncol::kLength));
    EXPECT_FALSE(IsSawnNumberCell(sheet, 0, sawncol::kLength));
}

}  // namespace
}  // namespace csb
