#pragma once

// The numeric helpers every page uses to read numbers out of cells and write
// them back. None of them depends on the process locale: a clerk's locale with
// a decimal comma must not change a single digit.

#include <string>
#include <string_view>

namespace csb {

// Full-width characters (as typed with an input method in full-width mode)
// folded to their ASCII forms; other characters are kept.
std::string FoldFullWidth(std::string_view text);

// Folds full-width characters, then reads like the C library's atof, in the
// decimal form only: leading white space skipped, the longest prefix of an
// optional sign, digits, a point and an exponent taken, none gives 0.
// Infinities, NaN and hexadecimal read as their decimal prefix ("0x10" is 0,
// "nan" is 0); a value beyond the range of a double reads as 0.
double ToNumber(std::string_view text);
inline double ToNumber(double value) { return value; }

// Folds, then leading white space, an optional sign and decimal digits; no
// digits gives 0. Values beyond 32 bits are clamped.
int ToInteger(std::string_view text);

// What ToNumber reads from a text, and whether the whole text (after the
// folding, white space around it aside) went into that number: "5o" and
// "1,200" are read as 5 and 1 but are not wholly numbers, " 12.5 " is.
// A text with no number at all ("", " ", "abc") reads 0 and is not whole.
struct NumberReading {
    double value = 0;
    bool whole = false;
};
NumberReading ReadNumber(std::string_view text);

// A double as "%.13g" (0.0123, 4, 1e-05); an integer in decimal.
std::string ToText(double value);
std::string ToText(int value);
std::string ToText(long long value);

// Rounds half away from zero at d decimal places (d may be negative), with a
// 1e-12 bias so that 2.675 rounds to 2.68.
double RoundToPlaces(double x, int d);

// floor(x) after snapping a value closer than 1e-12 x max(1, |x|) to a whole
// number to it (on both sides of zero): 157.9 -> 157, 159.99999999999997 ->
// 160, 15743.999999999998 -> 15744, -2.5 -> -3.
// Returned as a 64-bit integer so that values past the 32-bit range keep their
// true whole number.
long long WholePart(double x);

// RoundToPlaces(x, d) written with ToText and padded to exactly d decimals
// (3.193 -> "3.1930" for d = 4); d >= 1.
std::string FormatFixed(double x, int d);

// The characters of a text (after full-width folding) that the class
// "[0.-9]" matches (digits, '.', '/'), joined in order. A text that begins
// with "=-" (a negative total as the program writes it) keeps that minus in
// front; every other sign is dropped.
std::string ExtractNumberText(std::string_view text);
// ToNumber of ExtractNumberText: -码费150元 -> 150, =3.1930立方 -> 3.193,
// =-240元 -> -240.
double ExtractNumber(std::string_view text);

// Comparisons with the page logic's tolerance of 1e-7.
inline constexpr double kTolerance = 0.0000001;
inline bool NumLess(double a, double b) { return a - b < -kTolerance; }
inline bool NumGreater(double a, double b) { return a - b > kTolerance; }
inline bool NumEqual(double a, double b) { return (a - b <= kTolerance) && (b - a <= kTolerance); }

}  // namespace csb
