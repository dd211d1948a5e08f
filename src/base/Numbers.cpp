#include "base/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "base/TextCodec.h"

#ifdef _WIN32
#include <locale.h>
#else
#include <locale.h>
#endif

namespace csb {

namespace {

// Full-width forms as the GBK codes A3A1..A3FE (and A1A1, A1AB, A1EE, A1EF)
// decode to, mapped to the ASCII characters they stand for. Built from the
// codec itself so that no code table is written by hand.
class FullWidthFolds {
public:
    FullWidthFolds() {
        // Should two codes decode to one character, the first added stays.
        auto add = [this](unsigned char hi, unsigned char lo, char ascii) {
            const char bytes[2] = {static_cast<char>(hi), static_cast<char>(lo)};
            std::string utf8 = FromGbk(std::string_view(bytes, 2));
            std::size_t pos = 0;
            char32_t cp = NextCodePoint(utf8, pos);
            if (cp == 0xFFFD || pos != utf8.size() || find(cp) != '\0') return;
            if (cp >= kFormsFirst && cp < kFormsFirst + m_forms.size())
                m_forms[cp - kFormsFirst] = ascii;
            else
                m_others.push_back({cp, ascii});
        };
        for (int lo = 0xA1; lo <= 0xFE; ++lo)
            add(0xA3, static_cast<unsigned char>(lo), static_cast<char>(lo - 0x80));
        add(0xA1, 0xA1, ' ');
        add(0xA1, 0xAB, '~');
        add(0xA1, 0xEE, '*');
        add(0xA1, 0xEF, '*');
    }
    // The ASCII character cp folds to, or 0 for none. Nearly all of them are
    // in the block of full-width forms, looked up by index; a Chinese
    // character is checked against the few others.
    char find(char32_t cp) const {
        if (cp >= kFormsFirst && cp < kFormsFirst + m_forms.size()) return m_forms[cp - kFormsFirst];
        for (const Fold& fold : m_others)
            if (fold.from == cp) return fold.to;
        return '\0';
    }

private:
    static constexpr char32_t kFormsFirst = 0xFF00;  // the Halfwidth and Fullwidth Forms block
    struct Fold {
        char32_t from;
        char to;
    };
    std::array<char, 0x100> m_forms{};
    std::vector<Fold> m_others;
};

const FullWidthFolds& FoldTable() {
    static const FullWidthFolds table;
    return table;
}

#ifdef _WIN32
using CLocale = _locale_t;
CLocale MakeCLocale() { return _create_locale(LC_NUMERIC, "C"); }
double StrToD(const char* s, CLocale loc, char** end = nullptr) { return _strtod_l(s, end, loc); }
#else
using CLocale = locale_t;
CLocale MakeCLocale() { return newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0)); }
double StrToD(const char* s, CLocale loc, char** end = nullptr) { return strtod_l(s, end, loc); }
#endif

// The "C" locale, whatever the process locale is: a decimal comma locale must
// not change how 0.0123 is read.
CLocale NumericLocale() {
    static CLocale loc = MakeCLocale();
    return loc;
}

double PowerOfTen(int n) {
    static const double table[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (n >= 0 && n <= 22) return table[n];
    return std::pow(10.0, n);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal of at most 15 significant digits and no exponent, as most
// cells hold, without the C library and to the very double it gives: the
// digits make a whole number below 2^53 and the decimals a power of ten up to
// 10^22, both exact in a double, and one division of exact operands rounds
// correctly. False for anything else, a text without a digit among it.
bool ReadShortDecimal(std::string_view s, double& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::uint64_t digits = 0;
    int significant = 0;
    int decimals = 0;
    bool point = false;
    bool anyDigit = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(c)) return false;  // an exponent
        anyDigit = true;
        if (significant > 0 || c != '0') ++significant;
        if (significant > 15) return false;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        if (point) ++decimals;
    }
    if (!anyDigit || decimals > 22) return false;
    const double magnitude = static_cast<double>(digits) / PowerOfTen(decimals);
    value = negative ? -magnitude : magnitude;
    return true;
}

// Reads a decimal prefix (DecimalPrefix below) as the C library does, whose
// rounding every stored total was made with.
double ReadDouble(std::string_view folded) {
    if (double value; ReadShortDecimal(folded, value)) return value;
    // strtod needs a terminated string; cells are short, so copy to the stack
    // when we can.
    char small[64];
    std::string copy;
    const char* start = small;
    if (folded.size() < sizeof small) {
        folded.copy(small, folded.size());
        small[folded.size()] = '\0';
    } else {
        copy.assign(folded);
        start = copy.c_str();
    }
    char* end = nullptr;
    return StrToD(start, NumericLocale(), &end);
}

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The longest prefix of a text in the decimal form: white space, an optional
// sign, digits with an optional point, an optional exponent. The C library
// reads more (infinities, NaN, hexadecimal), none of which is a number a
// clerk types: those texts read as their decimal prefix ("0x10" as 0).
std::string_view DecimalPrefix(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsCSpace(s[i])) ++i;
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
    if (digits == 0) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) ++j;
            i = j;
        }
    }
    return s.substr(start, i - start);
}

// What a folded text's decimal prefix reads as (beyond the range of a double,
// "1e999", is no amount at all), and whether that prefix is the whole text,
// white space around it aside.
NumberReading ReadFolded(std::string_view folded) {
    // Most cells hold a short decimal and nothing else: the whole text is its
    // own decimal prefix, read at once.
    if (double value; ReadShortDecimal(folded, value)) return {value, true};
    const std::string_view prefix = DecimalPrefix(folded);
    NumberReading reading;
    if (prefix.empty()) return reading;  // no number at all
    const double value = ReadDouble(prefix);
    // Beyond the range of a double: read as 0, which is not what was typed.
    if (std::isinf(value)) return reading;
    reading.value = value;
    std::size_t rest = static_cast<std::size_t>(prefix.data() - folded.data()) + prefix.size();
    while (rest < folded.size() && IsCSpace(folded[rest])) ++rest;
    reading.whole = rest == folded.size();
    return reading;
}

double ReadDecimal(std::string_view folded) { return ReadFolded(folded).value; }

}  // namespace

std::string FoldFullWidth(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    const auto& table = FoldTable();
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t start = pos;
        char32_t cp = NextCodePoint(text, pos);
        if (cp >= 0x80) {
            if (const char folded = table.find(cp)) {
                out += folded;
                continue;
            }
        }
        out.append(text.substr(start, pos - start));
    }
    return out;
}

double ToNumber(std::string_view text) {
    if (IsAscii(text)) return ReadDecimal(text);
    return ReadDecimal(FoldFullWidth(text));
}

NumberReading ReadNumber(std::string_view text) {
    // The very reading ToNumber makes: "0x10" or "inf" is read as 0 from its
    // decimal prefix, so it is no more wholly a number than "5o" is.
    return ReadFolded(FoldFullWidth(text));
}

int ToInteger(std::string_view text) {
    std::string folded = FoldFullWidth(text);
    std::size_t i = 0;
    while (i < folded.size() && IsCSpace(folded[i])) ++i;
    bool negative = false;
    if (i < folded.size() && (folded[i] == '+' || folded[i] == '-')) {
        negative = folded[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < folded.size() && folded[i] >= '0' && folded[i] <= '9'; ++i) {
        value = value * 10 + (folded[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string ToText(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13);
    return std::string(buffer, result.ptr);
}

std::string ToText(int value) { return std::to_string(value); }
std::string ToText(long long value) { return std::to_string(value); }

double RoundToPlaces(double x, int d) {
    if (x == 0) return 0;
    const double magnitude = std::fabs(x);
    double y;
    if (d > 0)
        y = magnitude * PowerOfTen(d);
    else if (d == 0)
        y = magnitude;
    else
        y = magnitude / PowerOfTen(-d);
    // The whole part and the fraction of y + 1e-12 (what std::modf gives,
    // without the call for the values of money and volumes).
    const double nudged = y + 0.000000000001;
    double whole;
    double fraction;
    if (nudged < 9.0e18) {
        whole = static_cast<double>(static_cast<long long>(nudged));
        fraction = nudged - whole;
    } else {
        fraction = std::modf(nudged, &whole);
    }
    double rounded = fraction >= 0.5 ? whole + 1 : whole;
    if (d > 0)
        rounded = rounded / PowerOfTen(d);
    else if (d < 0)
        rounded = rounded * PowerOfTen(-d);
    return x < 0 ? -rounded : rounded;
}

long long WholePart(double x) {
    // A whole value is itself, without rounding: a line's value is made
    // whole by its pricing rule and then again by the cell that shows it.
    if (std::fabs(x) < 4.0e15) {
        const auto whole = static_cast<long long>(x);
        if (static_cast<double>(whole) == x) return whole;
    }
    if (std::isnan(x)) return 0;
    // A product such as 13.12 x 1200 comes out as 15743.999999999998: a value
    // this close to a whole number, relative to its size, is that number (on
    // both sides of zero), so that whole yuan are never one short.
    const double nearest = std::round(x);
    if (std::fabs(x - nearest) < 0.000000000001 * std::max(1.0, std::fabs(x))) x = nearest;
    const double floored = std::floor(x);
    if (floored >= 9.2e18) return LLONG_MAX;
    if (floored <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(floored);
}

std::string FormatFixed(double x, int d) {
    std::string text = ToText(RoundToPlaces(x, d));
    if (d < 1 || text.find_first_of("eEin") != std::string::npos) return text;
    std::size_t point = text.find('.');
    if (point == std::string::npos) {
        text += '.';
        point = text.size() - 1;
    }
    const std::size_t decimals = text.size() - point - 1;
    if (decimals < static_cast<std::size_t>(d)) text.append(static_cast<std::size_t>(d) - decimals, '0');
    return text;
}

namespace {

// Hands `keep` the characters ExtractNumberText keeps, in order, folding
// full-width characters as it goes (a character that folds to nothing is
// none of them).
template <typename Keep>
void ForEachKept(std::string_view text, Keep&& keep) {
    const auto& table = FoldTable();
    char first = 0;
    for (std::size_t pos = 0, index = 0; pos < text.size(); ++index) {
        char c = text[pos];
        if (static_cast<unsigned char>(c) < 0x80) {
            ++pos;
        } else {
            c = table.find(NextCodePoint(text, pos));
        }
        // "=-" opens a negative total as the program writes it ("=-240元"):
        // that minus is the amount's own. Every other sign is a word
        // ("-码费150元").
        if (index == 0) first = c;
        if (index == 1 && first == '=' && c == '-') keep('-');
        if (c >= '.' && c <= '9') keep(c);
    }
}

}  // namespace

std::string ExtractNumberText(std::string_view text) {
    std::string kept;
    ForEachKept(text, [&kept](char c) { kept += c; });
    return kept;
}

double ExtractNumber(std::string_view text) {
    // The totals a report adds up are short: their digits are gathered on
    // the stack.
    char digits[64];
    std::size_t count = 0;
    ForEachKept(text, [&](char c) {
        if (count < sizeof digits) digits[count] = c;
        ++count;
    });
    if (count > sizeof digits) return ToNumber(ExtractNumberText(text));
    return ReadDecimal(std::string_view(digits, count));
}

}  // namespace csb
