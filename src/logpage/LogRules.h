#pragma once

// The money rules of the log list, as pure functions: what one line comes to,
// how the lines add up, and the unloading fee with the net value. The page
// reads its cells, calls these and writes the texts; nothing here touches a
// grid.

#include <string>
#include <string_view>

#include "logpage/LogVolume.h"

namespace csb {

// What a line above the 1,000,000,000 yuan mark is warned about.
inline constexpr double kLogValueLimit = 1000000000;

struct LogLineResult {
    double volume = 0;       // the line's volume
    std::string volumeText;  // as its cell shows it
    double shownVolume = 0;  // that text read back
    // The value from the volume as shown; with precise off its whole part
    // (which may exceed 32 bits).
    double value = 0;
    bool overLimit = false;  // precise off and the value past the limit
};

LogLineResult ComputeLogLine(double length, double diameter, double pieces, double price, PricingMode mode,
                             bool precise);

// The totals of the list, from each line's cells as shown.
struct LogTotals {
    long long pieces = 0;
    double volume = 0;
    double value = 0;

    // The piece total is taken whole after each addition, so two lines of
    // 2.5 pieces make 4; a count no integer holds stops at the largest one.
    void add(double linePieces, double lineVolume, double lineValue);
};

struct LogFee {
    // The fee as the totals row shows it, between "-码费" and "元".
    std::string shown;
    // The total value less the fee, to the cent.
    double net = 0;
};

// The unloading fee of a list: the fee rate (the text of the input row's
// "卸码费(元)") times the total volume as shown to 4 decimals. In precise mode
// it is rounded to the cent. Otherwise it is rounded to tens and then its
// units digit becomes the total value's, so the net is a whole multiple of
// ten, and the fee is raised by ten while it is not above the exact fee. No
// rate text at all means no fee. Both totals are read back as the totals row
// shows them, a negative one ("=-240元") with its sign.
LogFee ComputeLogFee(double totalVolume, double totalValue, std::string_view rateText, bool precise);

// The net value from the value and the fee the totals row shows.
double LogNet(double value, double fee);

}  // namespace csb
