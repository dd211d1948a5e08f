#include "logpage/LogVolume.h"

#include "base/Numbers.h"

namespace csb {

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
double LogUnitVolume(double L, double D) {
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
