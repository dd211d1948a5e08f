#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Numbers.h"

using namespace csb;

namespace {

struct TextToNumber {
    const char* text;
    double expected;
};

TEST(Numbers, ToNumberReadsLikeAtofAfterFoldingFullWidth) {
    const TextToNumber cases[] = {
        {"=12支", 0},         {"12.5立方", 12.5}, {"  4.2", 4.2}, {"0.0123", 0.0123},
        {"-3", -3},           {"1e-05", 1e-05},   {"", 0},        {"abc", 0},
        {"１２", 12},          // full-width digits
        {"１２．５元", 12.5},  // full-width point
        {"　７", 7},           // ideographic space is skipped as white space
        {"－３", -3},          // full-width minus
        {"3,5", 3},            // a decimal comma is not a decimal point, whatever the locale
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ToNumber(c.text), c.expected) << c.text;
    EXPECT_EQ(ToNumber(2.5), 2.5);
}

// Only the decimal form is a number: what else the C library reads would put
// "nan" or "inf" into a list's totals.
TEST(Numbers, ToNumberReadsOnlyTheDecimalForm) {
    const TextToNumber cases[] = {
        {"nan", 0},   {"-nan", 0},       {"NAN(1)", 0}, {"inf", 0},   {"-inf", 0},     {"Infinity", 0},
        {"0x10", 0},  {"0X1p3", 0},      {"-0x10", 0},  {"1e999", 0}, {"-1e999", 0},   {"1e308", 1e308},
        {"1,200", 1}, {"１２.５", 12.5}, {"1e", 1},     {"1e+", 1},   {"2E3元", 2000}, {".5", 0.5},
        {"5.", 5},    {"+.5e1", 5},      {"-", 0},      {".", 0},     {"+-1", 0},      {" \t\n7", 7},
    };
    for (const auto& c : cases) {
        const double value = ToNumber(c.text);
        EXPECT_TRUE(std::isfinite(value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    }
}

// Short decimals are read without the C library: every one must come out as
// the very double a correctly rounding reader gives (from_chars is one, and
// reads no locale), on both sides of the shortcut's limits.
TEST(Numbers, ToNumberRoundsEveryDecimalAsACorrectReaderDoes) {
    // Around the shortcut's limits: 15 and 16 digits, 21, 23 and 26
    // decimals, leading zeros, exponents.
    std::istringstream words(
        "0 -0 +0 0.0 .5 5. -.5 0.1 0.3 2.675 4.35 1350 999999999999999 9007199254740993 123456789012345.6 "
        "0.000000000000000000001 1.0000000000000000000001 0.00000000000000000000001234 "
        "00000000000000000001.5 1e22 1.5e-7");
    std::vector<std::string> texts{std::istream_iterator<std::string>(words),
                                   std::istream_iterator<std::string>()};
    std::mt19937_64 random(20261213);
    for (int n = 0; n < 200000; ++n) {
        const int digits = 1 + static_cast<int>(random() % 18);
        std::string text = random() % 4 == 0 ? "-" : "";
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        // Now and then many decimals, beyond what the shortcut takes.
        if (random() % 16 == 0)
            text.insert(text.find_first_of("0123456789"), "0." + std::string(random() % 25, '0'));
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const std::string_view digits =
            text[0] == '+' ? std::string_view(text).substr(1) : std::string_view(text);
        double expected = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        const double read = ToNumber(text);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
            << text << ": " << read << " against " << expected;
    }
}

TEST(Numbers, ToIntegerTakesSignAndDigitsOnly) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"213", 213}, {"  -40px", -40}, {"+7", 7},       {"16.9", 16},
        {"abc", 0},   {"", 0},          {"１５６", 156}, {"99999999999", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(ToInteger(c.text), c.expected) << c.text;
}

TEST(Numbers, ToTextWritesThirteenSignificantDigits) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.0123, "0.0123"},
        {4, "4"},
        {1e-05, "1e-05"},
        {16.605, "16.605"},
        {0.1 + 0.2, "0.3"},
        {0.0041 * 3, "0.0123"},
        {4322.8, "4322.8"},
        {-2.5, "-2.5"},
        {1234567890123.0, "1234567890123"},
        {12345678901234.0, "1.234567890123e+13"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToText(c.value), c.expected) << c.expected;
    EXPECT_EQ(ToText(42), "42");
    EXPECT_EQ(ToText(-7), "-7");
    EXPECT_EQ(ToText(5000000000LL), "5000000000");
}

TEST(Numbers, RoundToPlacesRoundsHalfAwayFromZeroWithBias) {
    const struct {
        double x;
        int d;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},       {165, -1, 170},         {164.9, -1, 160},   {-2.5, 0, -3},        {0, 3, 0},
        {0.0007225, 4, 0.0007}, {0.0899204, 4, 0.0899}, {38.316, 2, 38.32}, {-38.316, 2, -38.32},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundToPlaces(c.x, c.d), c.expected) << c.x << " " << c.d;
}

TEST(Numbers, WholePartFloorsAfterSnappingNearWholeNumbers) {
    const struct {
        double x;
        long long expected;
    } cases[] = {
        {157.9, 157},
        {159.99999999999997, 160},
        {-2.5, -3},
        {2.9999999999999, 3},
        {157.464, 157},
        // Snapping works on both sides of zero: no sign flip, no step past -1.
        {-0.9999999999999, -1},
        {-1.0000000000001, -1},
        {5e9 + 0.5, 5000000000LL},  // beyond 32 bits keeps the true whole number
        // Products one rounding short of a whole number are that number: the
        // snap follows the size of the value, not a fixed 1e-12.
        {13.12 * 1200, 15744},   // 15743.999999999998
        {36.12 * 2925, 105651},  // 105650.99999999999
        {4.6 * 2985, 13731},     // 13730.999999999998
        {-(13.12 * 1200), -15744},
        {15743.99999, 15743},  // far closer to 15743.99999 than to any rounding error
        {0.9999999999995, 1},
        {0.999999999998, 0},
        // Values already whole, on both sides of the largest one taken as is.
        {0.0, 0},
        {-0.0, 0},
        {-7, -7},
        {3999999999999999.0, 3999999999999999LL},
        {4e15, 4000000000000000LL},
        {-4e15 - 2, -4000000000000002LL},
        {9.3e18, LLONG_MAX},
        {-1e300, LLONG_MIN},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WholePart(c.x), c.expected) << std::setprecision(17) << c.x;
}

TEST(Numbers, FormatFixedPadsToTheDecimals) {
    EXPECT_EQ(FormatFixed(3.193, 4), "3.1930");
    EXPECT_EQ(FormatFixed(0, 4), "0.0000");
    EXPECT_EQ(FormatFixed(1.6 + 1.528 + 0.065, 4), "3.1930");
    EXPECT_EQ(FormatFixed(2.0, 2), "2.00");
    EXPECT_EQ(FormatFixed(0.12345, 4), "0.1235");
}

TEST(Numbers, NumberExtractionKeepsDigitsPointAndSlash) {
    const TextToNumber cases[] = {
        {"-码费150元", 150},
        {"=3.1930立方", 3.193},
        {"= 元", 0},
        {"=12支", 12},
        {"-运费 350元", 350},
        {"-运费 １００元", 100},  // typed in full-width mode: still deducted
        {"-运费 30元", 30},
        {"-150", 150},  // a fee typed with a minus is still a fee
        // A negative total as the program writes it keeps its sign...
        {"=-240元", -240},
        {"=-0.3200立方", -0.32},
        {"＝－２４０元", -240},
        // ...and only that form: any other minus is a word.
        {" =-240元", 240},
        {"-=-240元", 240},
        {"=+240元", 240},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ExtractNumber(c.text), c.expected) << c.text;
    EXPECT_EQ(ExtractNumberText("=4322元"), "4322");
    EXPECT_EQ(ExtractNumberText("=-4322元"), "-4322");
    EXPECT_EQ(ExtractNumberText("1/2a.b"), "1/2.");
    // More digits than a total ever has: the same number as a short text's.
    const std::string many = "=" + std::string(70, '1') + ".5元";
    EXPECT_EQ(ExtractNumber(many), ToNumber(ExtractNumberText(many)));
    EXPECT_DOUBLE_EQ(ExtractNumber(many), 1.111111111111111e69);
    // Read as the kept text reads, to the bit and the sign of a zero: a sign
    // or point with no digit, points and slashes where a decimal has none,
    // and more digits than a short decimal holds.
    for (const char* text :
         {"=-元", "=-.元", "=.元", "=.5元", "=5.元", "=-0元", "=1.2.3元", "=1/2元", "=12/元",
          "=-1234567890.12345元", "=1234567890123456元", "=0.0000000000000000000001元",
          "=00000000000000000001.5元", "＝－．５元", "-码费-12元"}) {
        const double expected = ToNumber(ExtractNumberText(text));
        const double read = ExtractNumber(text);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
            << text << ": " << read << " against " << expected;
    }
}

TEST(Numbers, ComparisonsUseTheTolerance) {
    EXPECT_FALSE(NumLess(1.99999995, 2));
    EXPECT_TRUE(NumLess(1.9999998, 2));
    EXPECT_FALSE(NumGreater(10.00000005, 10));
    EXPECT_TRUE(NumGreater(10.0000002, 10));
    EXPECT_TRUE(NumEqual(4.20000001, 4.2));
    EXPECT_FALSE(NumEqual(4.2000002, 4.2));
}

}  // namespace
