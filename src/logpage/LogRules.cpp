#include "logpage/LogRules.h"

#include <climits>
#include <cmath>

#include "base/Numbers.h"

namespace csb {

namespace {

// The integer part, towards zero; a count no integer can hold (a typed 1e30,
// say) stops at the largest one instead of wrapping.
long long TowardZero(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9.2e18) return LLONG_MAX;
    if (x <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(x);
}

// A total as the totals row shows it, "=" + number (+ unit, which number
// extraction drops anyway): a negative one keeps its sign when read back.
std::string AsShownTotal(std::string_view number) {
    std::string shown(1, '=');
    shown.append(number);
    return shown;
}

}  // namespace

LogLineResult ComputeLogLine(double length, double diameter, double pieces, double price, PricingMode mode,
                             bool precise) {
    LogLineResult line;
    line.volume = LogLineVolume(length, diameter, pieces);
    // The value is computed from the volume as its cell shows it, not from
    // the unrounded double.
    line.volumeText = ToText(line.volume);
    line.shownVolume = ToNumber(line.volumeText);
    line.value = LogLineValue(mode, pieces, line.shownVolume, price, precise);
    line.overLimit = !precise && line.value - kLogValueLimit > kTolerance;
    return line;
}

void LogTotals::add(double linePieces, double lineVolume, double lineValue) {
    pieces = TowardZero(static_cast<double>(pieces) + linePieces);
    volume += lineVolume;
    value += lineValue;
}

LogFee ComputeLogFee(double totalVolume, double totalValue, std::string_view rateText, bool precise) {
    // Both totals are taken as the totals row shows them.
    const double volume = ExtractNumber(AsShownTotal(FormatFixed(totalVolume, 4)));
    const std::string valueDigits = ExtractNumberText(AsShownTotal(ToText(totalValue)));

    const double exactFee = volume * ToNumber(rateText);
    LogFee fee;
    fee.shown = ToText(precise ? RoundToPlaces(exactFee, 2) : RoundToPlaces(exactFee, -1));
    // No rate at all means no fee; the row shows the zero fee computed above.
    if (rateText.empty()) {
        fee.net = LogNet(ToNumber(valueDigits), 0);
        return fee;
    }
    std::string digits = ExtractNumberText(fee.shown);
    if (!precise) {
        if (!digits.empty()) digits.pop_back();
        if (!valueDigits.empty()) digits += valueDigits.back();
        if (!NumGreater(ToNumber(digits), exactFee)) digits = ToText(ToNumber(digits) + 10);
        fee.shown = digits;
    }
    fee.net = LogNet(ToNumber(valueDigits), ToNumber(digits));
    return fee;
}

double LogNet(double value, double fee) { return RoundToPlaces(value - fee, 2); }

}  // namespace csb
