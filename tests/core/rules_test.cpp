// The money rules of the log list and the sawn sheet, each as one table of
// cases: what a line comes to, how the lines add up, the unloading fee and
// the net value.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Numbers.h"
#include "logpage/LogRules.h"
#include "sawnpage/SawnRules.h"

namespace csb {
namespace {

TEST(LogRules, LineVolumeAndValue) {
    struct Case {
        double length, diameter, pieces, price;
        PricingMode mode;
        bool precise;
        const char* volume;  // as its cell shows it
        const char* value;
        bool overLimit;
    };
    const auto m3 = PricingMode::PerCubicMetre;
    const auto piece = PricingMode::PerPiece;
    const Case cases[] = {
        {4, 20, 10, 1350, m3, false, "1.6", "2160", false},
        {4, 22, 8, 1350, m3, false, "1.528", "2062", false},  // 2062.8: the whole part, not rounded
        {4, 22, 8, 1350, m3, true, "1.528", "2062.8", false},
        {2, 8, 5, 20, piece, false, "0.065", "100", false},  // per piece: pieces by price
        {2, 8, 5, 20, piece, true, "0.065", "100", false},
        {4, 20, 2.5, 1000, m3, false, "0.4", "400", false},
        {4, 20, 0, 1350, m3, false, "0", "0", false},
        // Far past the limit: warned in whole yuan only.
        {4, 20, 10, 1e9, m3, false, "1.6", "1600000000", true},
        {4, 20, 10, 1e9, m3, true, "1.6", "1600000000", false},
    };
    for (const Case& c : cases) {
        const LogLineResult line = ComputeLogLine(c.length, c.diameter, c.pieces, c.price, c.mode, c.precise);
        const std::string where = std::to_string(c.length) + " m x " + std::to_string(c.diameter) + " cm x " +
                                  std::to_string(c.pieces) + (c.precise ? " precise" : "");
        EXPECT_EQ(ToText(line.volume), c.volume) << where;
        EXPECT_EQ(c.precise ? ToText(line.value) : ToText(WholePart(line.value)), c.value) << where;
        EXPECT_EQ(line.overLimit, c.overLimit) << where;
    }
}

TEST(LogRules, PieceTotalIsTakenWholeAfterEachAddition) {
    struct Case {
        std::vector<double> pieces;
        long long total;
    };
    const Case cases[] = {
        {{10, 8, 5}, 23},
        {{2.5, 2.5}, 4},                  // 2, then 4.5 -> 4
        {{2.5, 2.5, 0.5}, 4},             // 4.5 -> 4, never 5
        {{-2.5, 1}, -1},                  // towards zero: -2, then -1
        {{1e30}, 9223372036854775807LL},  // stops at the largest count
        {{}, 0},
    };
    for (const Case& c : cases) {
        LogTotals sum;
        for (double p : c.pieces) sum.add(p, 0, 0);
        EXPECT_EQ(sum.pieces, c.total) << c.pieces.size() << " lines";
    }
    LogTotals sum;
    sum.add(10, 1.6, 2160);
    sum.add(8, 1.528, 2062);
    EXPECT_DOUBLE_EQ(sum.volume, 3.128);
    EXPECT_DOUBLE_EQ(sum.value, 4222);
}

TEST(LogRules, UnloadingFeeAndNet) {
    struct Case {
        double volume, value;
        const char* rate;
        bool precise;
        const char* fee;  // between "-码费" and "元"
        const char* net;
    };
    const Case cases[] = {
        // 3.193 x 12 = 38.316; to tens 40; the 2 of 4322 makes 42, above the exact fee.
        {3.193, 4322, "12", false, "42", "4280"},
        {3.193, 4322.8, "12", true, "38.32", "4284.48"},
        // No rate at all: no fee (the row shows "-码费0元", which the page blanks).
        {3.193, 4322, "", false, "0", "4322"},
        {3.193, 4322.8, "", true, "0", "4322.8"},
        // A rate of 0 still takes the units digit in whole yuan.
        {3.193, 4322, "0", false, "2", "4320"},
        {3.193, 4322.8, "0", true, "0", "4322.8"},
        // 1.6 x 27.5 = 44; to tens 40; the 0 of 2160 gives 40, not above 44: 50.
        {1.6, 2160, "27.5", false, "50", "2110"},
        {1.6, 2160, "27.5", true, "44", "2116"},
        // The volume counts as shown to four places: 0.00004 is 0.
        {0.00004, 15, "10000", false, "5", "10"},
        // A rate that is no number is a rate of 0, but a rate.
        {1.6, 2164, "abc", false, "4", "2160"},
    };
    for (const Case& c : cases) {
        const LogFee fee = ComputeLogFee(c.volume, c.value, c.rate, c.precise);
        const std::string where =
            std::to_string(c.value) + " at rate '" + c.rate + "'" + (c.precise ? " precise" : "");
        EXPECT_EQ(fee.shown, c.fee) << where;
        EXPECT_EQ(ToText(fee.net), c.net) << where;
    }
    // A fee typed over the computed one: the net follows it.
    EXPECT_EQ(ToText(LogNet(4322, 150)), "4172");
}

TEST(SawnRules, LineVolumeValueAndNet) {
    struct Case {
        double length, width, thickness;
        std::optional<double> pieces, bundles;
        double price;
        const char* volume;
        const char* wholeValue;
        const char* preciseValue;
    };
    const Case cases[] = {
        {6, 100, 20, std::nullopt, std::nullopt, 0, "0.012", "0", "0"},
        {4, 200, 50, 10, 5, 1000, "2", "2000", "2000"},
        // 157.464: the whole part, not rounded; to the cent in precise mode.
        {3.6, 150, 18, 12, std::nullopt, 1350, "0.11664", "157", "157.46"},
        // A factor of 0 (a space or a word in its cell) makes the line 0.
        {3.6, 150, 18, 0, 2, 1350, "0", "0", "0"},
        {4, 100, 30, 10, 1, 1333, "0.12", "159", "159.96"},
    };
    for (const Case& c : cases) {
        const double volume = SawnLineVolume(c.length, c.width, c.thickness, c.pieces, c.bundles);
        const std::string where =
            std::to_string(c.length) + " x " + std::to_string(c.width) + " x " + std::to_string(c.thickness);
        EXPECT_EQ(ToText(volume), c.volume) << where;
        const double shown = ToNumber(ToText(volume));
        EXPECT_EQ(ToText(WholePart(ComputeSawnLineValue(shown, c.price, false).value)), c.wholeValue)
            << where;
        EXPECT_EQ(ToText(ComputeSawnLineValue(shown, c.price, true).value), c.preciseValue) << where;
    }

    // The warning: a line past 1,000,000,000.00 after rounding to the cent,
    // in whole yuan only.
    EXPECT_TRUE(ComputeSawnLineValue(1, 1000000000.01, false).overLimit);
    EXPECT_FALSE(ComputeSawnLineValue(1, 1000000000.004, false).overLimit);
    EXPECT_FALSE(ComputeSawnLineValue(1, 1000000000.01, true).overLimit);

    // Freight 1.5 off a value of 100.
    EXPECT_EQ(ToText(SawnNet(100, 1.5, false)), "98");
    EXPECT_EQ(ToText(SawnNet(100, 1.5, true)), "98.5");

    SawnTotals sum;
    sum.add(5, 2, 2000);
    sum.add(1, 0.11664, 157);
    EXPECT_EQ(ToText(sum.bundles), "6");
    EXPECT_EQ(ToText(sum.volume), "2.11664");
    EXPECT_EQ(ToText(sum.value), "2157");
}

}  // namespace
}  // namespace csb
