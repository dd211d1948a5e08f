#include "logpage/LogVolume.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

#include "base/Numbers.h"

namespace csb {

namespace {

// A lot is made of few classes: lengths in tenths of a metre, diameters in
// whole centimetres, each typed again and again. Each class's unit volume is
// kept once computed, by the exact length and diameter it was computed for,
// so a kept volume is the very double the rules give.
constexpr int kTenthsOfAMetre = 201;  // 0.0 to 20.0 m
constexpr int kDiameters = 200;       // 0 to 199 cm

// k / 10.0 for each k: the double that "4.2" and every other typed length
// reads as (division rounds correctly, as reading a number does).
constexpr std::array<double, kTenthsOfAMetre> kLengths = [] {
    std::array<double, kTenthsOfAMetre> lengths{};
    for (int k = 0; k < kTenthsOfAMetre; ++k) lengths[k] = k / 10.0;
    return lengths;
}();

// The bits of each kept volume; 0 while not computed (a volume of +0.0 is
// simply computed each time). Any thread may fill an entry: every thread
// writes the same bits.
std::atomic<std::uint64_t> g_kept[kTenthsOfAMetre * kDiameters];

// The class's entry, or nullptr for a length or diameter off the steps.
std::atomic<std::uint64_t>* KeptVolume(double length, double diameter) {
    if (!(length >= 0 && length <= 20.0 && diameter >= 0 && diameter < kDiameters)) return nullptr;
    const int k = static_cast<int>(length * 10 + 0.5);
    const int d = static_cast<int>(diameter);
    if (kLengths[k] != length || d != diameter) return nullptr;
    return &g_kept[k * kDiameters + d];
}

}  // namespace

PricingMode PricingModeFromText(std::string_view text) {
    if (text == "1" || text == "0" || text == "支/元") return PricingMode::PerPiece;
    return PricingMode::PerCubicMetre;
}

std::string_view PricingModeText(PricingMode mode) {
    return mode == PricingMode::PerPiece ? std::string_view("支/元") : std::string_view("立方/元");
}

// Every product and sum below is evaluated left to right in the order written
// (and the build forbids fused multiply-add): the rounding of the result to 3
// or 4 places depends on the exact double.
double LogUnitVolume(double length, double diameter) {
    std::atomic<std::uint64_t>* kept = KeptVolume(length, diameter);
    if (kept == nullptr) return ComputeLogUnitVolume(length, diameter);
    const std::uint64_t bits = kept->load(std::memory_order_relaxed);
    if (bits != 0) return std::bit_cast<double>(bits);
    const double volume = ComputeLogUnitVolume(length, diameter);
    kept->store(std::bit_cast<std::uint64_t>(volume), std::memory_order_relaxed);
    return volume;
}

double ComputeLogUnitVolume(double L, double D) {
    // The one class the table fixes by hand rather than by formula.
    if (NumEqual(L, 4.2) && NumEqual(D, 13)) return 0.078;

    if (NumLess(L, 2) || NumGreater(L, 10)) {
        const double a = L * 0.8;
        const double s = (D + L * 0.5) * (D + L * 0.5);
        const double v = a * s / 10000;
        return RoundToPlaces(v, NumLess(D, 8) ? 4 : 3);
    }
    if (NumLess(D, 14)) {
        const double a = L * 0.7854;
        const double t = D + L * 0.45 + 0.2;
        const double v = a * t * t / 10000;
        return RoundToPlaces(v, NumLess(D, 8) ? 4 : 3);
    }
    const double a = L * 0.7854;
    const double d = L * L * 0.005;
    const double e = L * (14 - L) * (14 - L) * (D - 10) * 0.000125;
    const double t = D + L * 0.5 + d + e;
    const double v = a * (t * t) / 10000;
    return RoundToPlaces(v, 3);
}

double LogLineVolume(double length, double diameter, double pieces) {
    return LogUnitVolume(length, diameter) * pieces;
}

double LogLineValue(PricingMode mode, double pieces, double lineVolume, double price, bool precise) {
    const double product = mode == PricingMode::PerPiece ? pieces * price : lineVolume * price;
    if (precise) return product;
    return static_cast<double>(WholePart(product));
}

}  // namespace csb
