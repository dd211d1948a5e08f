#pragma once

// The money rules of the sawn sheet, as pure functions: a line's volume and
// value, the totals and the net value after freight. The page reads its
// cells, calls these and writes the texts; nothing here touches a grid.

#include <optional>

namespace csb {

// What a line above the 1,000,000,000 yuan mark is warned about.
inline constexpr double kSawnValueLimit = 1000000000;

// Length in metres by width and thickness in millimetres, in cubic metres,
// times the pieces per bundle and the bundles where those cells are not
// empty (an empty cell is no factor; a word in it reads as 0).
double SawnLineVolume(double length, double width, double thickness, std::optional<double> piecesPerBundle,
                      std::optional<double> bundles);

struct SawnLineValue {
    // The volume as shown times the price: to the cent in precise mode,
    // otherwise its whole part (which may exceed 32 bits).
    double value = 0;
    bool overLimit = false;  // precise off and the value past the limit
};
SawnLineValue ComputeSawnLineValue(double shownVolume, double price, bool precise);

// The totals of the sheet, from each line's cells as shown.
struct SawnTotals {
    double bundles = 0;
    double volume = 0;
    double value = 0;
    void add(double lineBundles, double lineVolume, double lineValue) {
        bundles += lineBundles;
        volume += lineVolume;
        value += lineValue;
    }
};

// The total value less the freight: to the cent in precise mode, otherwise
// its whole part.
double SawnNet(double totalValue, double freight, bool precise);

}  // namespace csb
