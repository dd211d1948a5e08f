#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/Numbers.h"
#include "logpage/LogVolume.h"

using namespace csb;

namespace {

// Length (m), diameter (cm), unit volume and the line volume of 3 pieces as
// the list shows it.
struct VolumeCase {
    double length;
    double diameter;
    const char* unit;
    const char* threePieces;
};

const VolumeCase kVolumes[] = {
    {2, 4, "0.0041", "0.0123"},   {2, 7.9, "0.0127", "0.0381"},
    {2, 8, "0.013", "0.039"},     {2, 13, "0.031", "0.093"},
    {2, 14, "0.036", "0.108"},    {4, 6, "0.0201", "0.0603"},
    {4, 13, "0.071", "0.213"},    {4, 20, "0.16", "0.48"},
    {4.2, 12, "0.065", "0.195"},  {4.2, 13, "0.078", "0.234"},
    {4.2, 14, "0.089", "0.267"},  {6, 30, "0.549", "1.647"},
    {10, 6, "0.0899", "0.2697"},  {10, 20, "0.519", "1.557"},
    {10.1, 20, "0.507", "1.521"}, {1.9, 20, "0.067", "0.201"},
    {1, 10, "0.009", "0.027"},    {12, 20, "0.649", "1.947"},
    {0.5, 4, "0.0007", "0.0021"}, {0, 20, "0", "0"},
};

TEST(LogVolume, UnitAndLineVolumesMatchTheTable) {
    for (const auto& c : kVolumes) {
        EXPECT_EQ(ToText(LogUnitVolume(c.length, c.diameter)), c.unit) << c.length << " x " << c.diameter;
        EXPECT_EQ(ToText(LogLineVolume(c.length, c.diameter, 3)), c.threePieces)
            << c.length << " x " << c.diameter;
    }
}

TEST(LogVolume, BoundariesUseTheToleranceOfTheRules) {
    // 1.99999995 m is not "less than 2": the middle formulas apply.
    EXPECT_EQ(LogUnitVolume(1.99999995, 14), LogUnitVolume(2, 14));
    EXPECT_EQ(LogUnitVolume(10.00000005, 20), LogUnitVolume(10, 20));
    EXPECT_LT(LogUnitVolume(-2, 20), 0);  // computed by the same rules, no validation
}

// The volumes kept per class are the volumes the formulas give, bit for bit,
// for every class on the steps and for lengths just off them (a length that
// is not the double a typed "4.2" reads as must not get 4.2's volume).
TEST(LogVolume, KeptVolumesAreTheComputedOnes) {
    const auto same = [](double length, double diameter) {
        const double computed = ComputeLogUnitVolume(length, diameter);
        for (int pass = 0; pass < 2; ++pass) {  // the first fills, the second reads
            const double kept = LogUnitVolume(length, diameter);
            if (std::memcmp(&kept, &computed, sizeof kept) != 0) {
                ADD_FAILURE() << length << " x " << diameter << " pass " << pass << ": " << kept << " against "
                              << computed;
                return false;
            }
        }
        return true;
    };
    for (int k = 0; k <= 210; ++k) {
        const double length = k / 10.0;
        for (int d = 0; d <= 205; ++d) {
            ASSERT_TRUE(same(length, d));
            ASSERT_TRUE(same(std::nextafter(length, 100.0), d));
            ASSERT_TRUE(same(std::nextafter(length, -1.0), d));
            ASSERT_TRUE(same(length, d + 0.5));
        }
    }
    for (const double length : {21 * 0.2, 3 * 1.4, 0.1 * 3, -0.0, -0.1})
        for (const double diameter : {13.0, -0.0, 1e-300, 199.0, 200.0}) ASSERT_TRUE(same(length, diameter));
}

TEST(LogVolume, PricingModeFromCellText) {
    const struct {
        const char* text;
        PricingMode mode;
    } cases[] = {
        {"1", PricingMode::PerPiece},
        {"0", PricingMode::PerPiece},
        {"支/元", PricingMode::PerPiece},
        {"", PricingMode::PerCubicMetre},
        {"2", PricingMode::PerCubicMetre},
        {" ", PricingMode::PerCubicMetre},
        {"立方/元", PricingMode::PerCubicMetre},
    };
    for (const auto& c : cases) EXPECT_EQ(PricingModeFromText(c.text), c.mode) << c.text;
    EXPECT_EQ(PricingModeText(PricingMode::PerPiece), "支/元");
    EXPECT_EQ(PricingModeText(PricingMode::PerCubicMetre), "立方/元");
}

TEST(LogVolume, LineValueInBothModes) {
    const struct {
        PricingMode mode;
        double pieces, volume, price;
        bool precise;
        double expected;
    } cases[] = {
        {PricingMode::PerPiece, 8, 0.1, 20, true, 160},
        {PricingMode::PerPiece, 8, 0.1, 20, false, 160},
        {PricingMode::PerCubicMetre, 3, 0.0123, 1350, true, 16.605},
        {PricingMode::PerCubicMetre, 3, 0.0123, 1350, false, 16},
        {PricingMode::PerCubicMetre, 8, 1.528, 1350, false, 2062},
        {PricingMode::PerCubicMetre, 8, 1.528, 1350, true, 2062.8},
        {PricingMode::PerCubicMetre, 0, 0, 1350, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LogLineValue(c.mode, c.pieces, c.volume, c.price, c.precise), c.expected);
}

}  // namespace
