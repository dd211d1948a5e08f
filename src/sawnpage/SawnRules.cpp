#include "sawnpage/SawnRules.h"

#include "base/Numbers.h"

namespace csb {

double SawnLineVolume(double length, double width, double thickness, std::optional<double> piecesPerBundle,
                      std::optional<double> bundles) {
    // Metres by millimetres by millimetres, grouped exactly so: another
    // grouping can differ in the last digit the cell shows.
    double volume = ((length * width) / 1000 * thickness) / 1000;
    if (piecesPerBundle) volume *= *piecesPerBundle;
    if (bundles) volume *= *bundles;
    return volume;
}

SawnLineValue ComputeSawnLineValue(double shownVolume, double price, bool precise) {
    const double product = shownVolume * price;
    SawnLineValue line;
    if (precise) {
        line.value = RoundToPlaces(product, 2);
    } else {
        line.value = static_cast<double>(WholePart(product));
        line.overLimit = NumGreater(RoundToPlaces(product, 2), kSawnValueLimit);
    }
    return line;
}

double SawnNet(double totalValue, double freight, bool precise) {
    const double net = totalValue - freight;
    return precise ? RoundToPlaces(net, 2) : static_cast<double>(WholePart(net));
}

}  // namespace csb
