#pragma once

// The national log volume rules: the volume of one log from its check length
// and check diameter, the volume of a line of logs and its value.

#include <string_view>

namespace csb {

enum class PricingMode { PerPiece, PerCubicMetre };

// "1", "0" and "支/元" mean per piece; every other text per cubic metre.
PricingMode PricingModeFromText(std::string_view text);
// "支/元" or "立方/元".
std::string_view PricingModeText(PricingMode mode);

// Volume of one piece in cubic metres (L in metres, D in centimetres),
// rounded to 4 decimals below 8 cm and to 3 from there.
double LogUnitVolume(double length, double diameter);
// The same from the formulas every time; LogUnitVolume keeps the volumes of
// the classes lists are made of and gives exactly what this gives.
double ComputeLogUnitVolume(double length, double diameter);
// LogUnitVolume * pieces, not rounded again.
double LogLineVolume(double length, double diameter, double pieces);
// Value of a line in yuan; lineVolume is the volume as shown in its cell, read
// back. With precise off the value is the whole part (may exceed 32 bits).
double LogLineValue(PricingMode mode, double pieces, double lineVolume, double price, bool precise);

}  // namespace csb
