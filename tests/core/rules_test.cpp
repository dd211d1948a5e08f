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
        // Whole yuan of a product one rounding below a whole number (13.12 x
        // 1200 is 15743.999999999998 in doubles) are that number, and the
        // neighbouring lines keep their plain whole part.
        {4, 42, 20, 1200, m3, false, "13.12", "15744", false},
        {4, 42, 19, 1200, m3, false, "12.464", "14956", false},
        {4, 42, 21, 1200, m3, false, "13.776", "16531", false},
        {4, 42, 20, 1199, m3, false, "13.12", "15730", false},
        {4, 42, 20, 1201, m3, false, "13.12", "15757", false},
        {3.7, 60, 30, 2925, m3, false, "36.12", "105651", false},
        {3.7, 60, 29, 2925, m3, false, "34.916", "102129", false},
        {3.7, 60, 30, 2924, m3, false, "36.12", "105614", false},
        {3.7, 60, 30, 2926, m3, false, "36.12", "105687", false},
        {6.7, 17, 20, 2985, m3, false, "4.6", "13731", false},
        {6.7, 17, 21, 2985, m3, false, "4.83", "14417", false},
        {6.7, 17, 20, 2986, m3, false, "4.6", "13735", false},
        {4, 42, -20, 1200, m3, false, "-13.12", "-15744", false},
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
        // A negative lot keeps its sign: -0.32 x 30 = -9.6, to tens -10,
        // shown "-10" whose digits with the 0 of -240 make 10; net -250.
        {-0.32, -240, "30", false, "10", "-250"},
        {-0.32, -240, "", false, "0", "-240"},
        // The fee cell's own minus is a word: the precise fee counts 9.6.
        {-0.32, -240, "30", true, "-9.6", "-249.6"},
        {3.193, -4322, "12", false, "42", "-4364"},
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
        // 5.52 x 2150 is 11867.999999999998 in doubles: 11868 whole yuan.
        {4, 230, 50, 120, std::nullopt, 2150, "5.52", "11868", "11868"},
        {4, 230, 50, 120, std::nullopt, 2149, "5.52", "11862", "11862.48"},
        {4, 230, 50, 120, std::nullopt, 2151, "5.52", "11873", "11873.52"},
        {4, 230, 50, 119, std::nullopt, 2150, "5.474", "11769", "11769.1"},
        {4, 190, 30, 200, std::nullopt, 2350, "4.56", "10716", "10716"},
        {4, 230, 40, 500, std::nullopt, 1285, "18.4", "23644", "23644"},
        {4, 60, 40, 120, std::nullopt, 1375, "1.152", "1584", "1584"},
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

    // Freight 1.5 off a value of 100; freight above the value leaves a
    // negative net.
    EXPECT_EQ(ToText(SawnNet(100, 1.5, false)), "98");
    EXPECT_EQ(ToText(SawnNet(100, 1.5, true)), "98.5");
    EXPECT_EQ(ToText(SawnNet(100, 350, false)), "-250");
    EXPECT_EQ(ToText(SawnNet(11867.999999999998, 0, false)), "11868");

    SawnTotals sum;
    sum.add(5, 2, 2000);
    sum.add(1, 0.11664, 157);
    EXPECT_EQ(ToText(sum.bundles), "6");
    EXPECT_EQ(ToText(sum.volume), "2.11664");
    EXPECT_EQ(ToText(sum.value), "2157");
}

}  // namespace
}  // namespace csb
