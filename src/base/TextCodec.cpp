#include "base/TextCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace csb {

namespace {

#include "base/TextCodecTables.inc"

constexpr std::size_t kTrailsPerLead = 190;
constexpr std::size_t kTwoByteCount = 126 * kTrailsPerLead;

constexpr std::size_t CountCharacters(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}
static_assert(CountCharacters({kTwoByteCharacters, sizeof kTwoByteCharacters - 1}) == kTwoByteCount);

// A code's bytes packed big-endian into one number: 1, 2 or 4 bytes by its size.
using Code = std::uint32_t;
constexpr Code kNoCode = 0;

std::size_t CodeLength(Code code) { return code < 0x100 ? 1 : code < 0x10000 ? 2 : 4; }

// The position of a trail byte in its lead's row of two-byte codes, or -1.
int TrailIndex(unsigned char trail) {
    if (trail >= 0x40 && trail <= 0x7E) return trail - 0x40;
    if (trail >= 0x80 && trail <= 0xFE) return trail - 0x41;
    return -1;
}

Code FourByteCode(std::uint32_t number) {
    return (0x81 + number / 12600) << 24 | (0x30 + number / 1260 % 10) << 16 |
           (0x81 + number / 10 % 126) << 8 | (0x30 + number % 10);
}

// The code point of the well-formed UTF-8 character at p and its length. Only
// for the committed table, which the compiler has already seen whole.
constexpr char32_t TableCharacter(const char* p, std::size_t& length) {
    const auto byte = [p](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(p[i])); };
    const char32_t lead = byte(0);
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    if (lead < 0xE0) {
        length = 2;
        return (lead & 0x1F) << 6 | (byte(1) & 0x3F);
    }
    if (lead < 0xF0) {
        length = 3;
        return (lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    }
    length = 4;
    return (lead & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
}

// Built once from the committed tables, at the first conversion (every start
// of the program makes one): decoding a two-byte code and encoding a character
// of the Basic Multilingual Plane that has one are single look-ups; the rarer
// four-byte codes are found among their runs.
struct Tables {
    std::array<char32_t, kTwoByteCount> twoByte{};
    // The two-byte code of each character of the Basic Multilingual Plane, 0
    // for none (ASCII stands for itself).
    std::array<std::uint16_t, 0x10000> bmp{};
    // Characters past U+FFFF that have a two-byte code, sorted.
    std::array<std::pair<char32_t, Code>, 8> supplementaryTwoByte{};
    std::size_t supplementaryTwoByteCount = 0;
    // The four-byte runs sorted by character.
    std::array<FourByteRun, std::size(kFourByteRuns)> runsByCharacter{};

    Tables() {
        const char* p = kTwoByteCharacters;
        for (std::size_t i = 0; i < kTwoByteCount; ++i) {
            std::size_t length = 0;
            const char32_t c = TableCharacter(p, length);
            p += length;
            twoByte[i] = c;
            const std::size_t trail = i % kTrailsPerLead;
            const Code code = (0x81 + i / kTrailsPerLead) << 8 | (trail < 63 ? 0x40 + trail : 0x41 + trail);
            if (c < 0x10000)
                bmp[c] = static_cast<std::uint16_t>(code);
            else if (supplementaryTwoByteCount < supplementaryTwoByte.size())
                supplementaryTwoByte[supplementaryTwoByteCount++] = {c, code};
        }
        std::sort(supplementaryTwoByte.begin(), supplementaryTwoByte.begin() + supplementaryTwoByteCount);
        std::copy(std::begin(kFourByteRuns), std::end(kFourByteRuns), runsByCharacter.begin());
        std::sort(runsByCharacter.begin(), runsByCharacter.end(),
                  [](const FourByteRun& a, const FourByteRun& b) { return a.first < b.first; });
        for (char32_t c = 0; c < 0x80; ++c) bmp[c] = static_cast<std::uint16_t>(c);
    }

    // A two-byte code wins over a four-byte one for the same character.
    Code encode(char32_t c) const {
        if (c < 0x10000) {
            if (const Code two = bmp[c]; two != kNoCode) return two;
        } else {
            const auto* end = supplementaryTwoByte.begin() + supplementaryTwoByteCount;
            const auto* two =
                std::lower_bound(supplementaryTwoByte.begin(), end, std::pair<char32_t, Code>(c, 0));
            if (two != end && two->first == c) return two->second;
        }
        auto run = std::upper_bound(runsByCharacter.begin(), runsByCharacter.end(), c,
                                    [](char32_t value, const FourByteRun& r) { return value < r.first; });
        if (run == runsByCharacter.begin()) return kNoCode;
        --run;
        return c - run->first < run->count ? FourByteCode(run->index + (c - run->first)) : kNoCode;
    }

    // The character of a four-byte code's number, or 0 when the number is in no run.
    static char32_t decodeFourByte(std::uint32_t number) {
        const auto* run =
            std::upper_bound(std::begin(kFourByteRuns), std::end(kFourByteRuns), number,
                             [](std::uint32_t value, const FourByteRun& r) { return value < r.index; });
        if (run == std::begin(kFourByteRuns)) return 0;
        --run;
        return number - run->index < run->count ? run->first + (number - run->index) : 0;
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

// Length of the ASCII prefix of [p, end), eight bytes at a time.
std::size_t AsciiPrefix(const char* p, const char* end) {
    const char* start = p;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) break;
        p += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
    return static_cast<std::size_t>(p - start);
}

// The code of the UTF-8 character at p (p < end, *p not ASCII) and the bytes it
// takes. Bytes that are not well-formed UTF-8, and characters GB18030 has no
// code for, become '?' one byte at a time.
struct EncodeStep {
    Code code;
    std::size_t used;
};

// The well-formed UTF-8 character at p (p < end, *p not ASCII): its length,
// with its code point in c; 0 for bytes that are not one. No overlong forms,
// no surrogates, nothing past U+10FFFF.
std::size_t DecodeStrict(const char* p, const char* end, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        c = c << 6 | (byte(k) & 0x3F);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < smallest || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    return length;
}

EncodeStep NextCode(const Tables& tables, const char* p, const char* end) {
    char32_t c;
    const std::size_t length = DecodeStrict(p, end, c);
    if (length == 0) return {'?', 1};
    const Code code = tables.encode(c);
    return code == kNoCode ? EncodeStep{'?', 1} : EncodeStep{code, length};
}

char* PutCode(char* out, Code code) {
    switch (CodeLength(code)) {
    case 4:
        *out++ = static_cast<char>(code >> 24);
        *out++ = static_cast<char>(code >> 16);
        [[fallthrough]];
    case 2: *out++ = static_cast<char>(code >> 8); [[fallthrough]];
    default: *out++ = static_cast<char>(code);
    }
    return out;
}

// Inline in the converters' loops: most characters take its three-byte way.
[[gnu::always_inline]] inline char* PutUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The character of the GB18030 code at p (p < end, *p not ASCII) and the
// bytes it takes; an undecodable byte is U+FFFD and takes one byte.
std::pair<char32_t, std::size_t> NextCharacter(const Tables& tables, const char* p, const char* end) {
    constexpr std::pair<char32_t, std::size_t> kUndecodable{0xFFFD, 1};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    const std::size_t left = static_cast<std::size_t>(end - p);
    if (byte(0) < 0x81 || byte(0) > 0xFE || left < 2) return kUndecodable;
    if (const int trail = TrailIndex(byte(1)); trail >= 0)
        return {tables.twoByte[(byte(0) - 0x81) * kTrailsPerLead + static_cast<std::size_t>(trail)], 2};
    if (left < 4 || byte(1) < 0x30 || byte(1) > 0x39 || byte(2) < 0x81 || byte(2) > 0xFE || byte(3) < 0x30 ||
        byte(3) > 0x39)
        return kUndecodable;
    const std::uint32_t number =
        (((byte(0) - 0x81u) * 10 + byte(1) - 0x30u) * 126 + byte(2) - 0x81u) * 10 + byte(3) - 0x30u;
    const char32_t c = Tables::decodeFourByte(number);
    return c ? std::pair<char32_t, std::size_t>{c, 4} : kUndecodable;
}

// Writes `in`, a text that is not ASCII throughout, converted into `room`,
// which has room for the longest text the conversion can make of it, and
// returns how many bytes it wrote. ASCII is copied as it is; `convertOne`
// writes the character at p (not ASCII) and tells how many input bytes it
// took. A cell's text is short, with a few letters between its characters:
// after the leading run, those are copied a byte at a time, which costs less
// than a call to copy each run.
template <typename ConvertOne>
std::size_t ConvertInto(std::string_view in, char* room, ConvertOne convertOne) {
    const char* p = in.data();
    const char* const end = p + in.size();
    const std::size_t ascii = AsciiPrefix(p, end);
    std::memcpy(room, p, ascii);
    char* w = room + ascii;
    p += ascii;
    const Tables& tables = GetTables();
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80)
            *w++ = *p++;
        else
            p += convertOne(tables, p, end, w);
    }
    return static_cast<std::size_t>(w - room);
}

// `in` converted (ConvertInto) into `out`, which keeps its room; a text that
// is ASCII throughout is copied as it is. Cells hold short texts: those are
// converted on the stack and then copied into `out`, which for most needs no
// allocation at all.
template <typename ConvertOne>
void ConvertTo(std::string& out, std::string_view in, std::size_t maxGrowth, ConvertOne convertOne) {
    if (IsAscii(in)) {
        out.assign(in);
        return;
    }
    const std::size_t most = in.size() * maxGrowth;
    if (char small[256]; most <= sizeof small) {
        out.assign(small, ConvertInto(in, small, convertOne));
        return;
    }
    out.resize(most);
    out.resize(ConvertInto(in, out.data(), convertOne));
}

template <typename ConvertOne>
std::string Convert(std::string_view in, std::size_t maxGrowth, ConvertOne convertOne) {
    std::string out;
    ConvertTo(out, in, maxGrowth, convertOne);
    return out;
}

size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

bool IsAscii(std::string_view text) {
    // Cells hold short texts: their bytes are tested a word at a time, the
    // last few as two words that may overlap, not one by one.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & kHighBits) return false;
    }
    std::uint32_t bits = 0;
    if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        bits = head | tail;
    } else {
        for (std::size_t i = 0; i < n; ++i) bits |= static_cast<unsigned char>(p[i]);
    }
    return (bits & static_cast<std::uint32_t>(kHighBits)) == 0;
}

std::string ToGbk(std::string_view utf8) {
    // A character never takes more than twice its UTF-8 bytes in GB18030.
    return Convert(utf8, 2, [](const Tables& tables, const char* p, const char* end, char*& out) {
        const EncodeStep step = NextCode(tables, p, end);
        out = PutCode(out, step.code);
        return step.used;
    });
}

namespace {

// At most three UTF-8 bytes a byte: U+FFFD for one byte, a BMP character for two.
constexpr std::size_t kUtf8Growth = 3;

// A lambda, not a function, so that the converters' loops take it inline.
constexpr auto DecodeOne = [](const Tables& tables, const char* p, const char* end, char*& out) {
    const auto [c, used] = NextCharacter(tables, p, end);
    out = PutUtf8(out, c);
    return used;
};

}  // namespace

std::string FromGbk(std::string_view gbk) { return Convert(gbk, kUtf8Growth, DecodeOne); }

// Into the string's own room: a cell's text is replaced without a string
// made and freed on the way.
void AssignFromGbk(std::string& utf8, std::string_view gbk) { ConvertTo(utf8, gbk, kUtf8Growth, DecodeOne); }

std::size_t GbkLength(std::string_view utf8) {
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    std::size_t ascii = AsciiPrefix(p, end);
    if (ascii == utf8.size()) return ascii;
    const Tables& tables = GetTables();
    std::size_t length = ascii;
    p += ascii;
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++length;
            ++p;
            continue;
        }
        const EncodeStep step = NextCode(tables, p, end);
        length += CodeLength(step.code);
        p += step.used;
    }
    return length;
}

std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes && IsAscii(utf8)) return std::string(utf8);
    if (GbkLength(utf8) <= maxBytes) return std::string(utf8);
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t start = pos;
        std::size_t len = Utf8SequenceLength(static_cast<unsigned char>(utf8[pos]));
        if (start + len > utf8.size()) len = utf8.size() - start;
        std::size_t bytes = len == 1 ? 1 : GbkLength(utf8.substr(start, len));
        if (used + bytes > maxBytes) break;
        used += bytes;
        pos = start + len;
    }
    return std::string(utf8.substr(0, pos));
}

bool IsValidUtf8(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            continue;
        }
        char32_t c;
        const std::size_t length = DecodeStrict(p, end, c);
        if (length == 0) return false;
        p += length;
    }
    return true;
}

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(pos);
    std::size_t len = Utf8SequenceLength(lead);
    if (len == 1 || pos + len > s.size()) {
        ++pos;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    char32_t cp = lead & (0xFF >> (len + 1));
    for (std::size_t i = 1; i < len; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += len;
    return cp;
}

char32_t NextWellFormedCodePoint(std::string_view utf8, std::size_t& pos) {
    const char* const p = utf8.data() + pos;
    if (static_cast<unsigned char>(*p) < 0x80) {
        ++pos;
        return static_cast<unsigned char>(*p);
    }
    char32_t c;
    const std::size_t length = DecodeStrict(p, utf8.data() + utf8.size(), c);
    if (length == 0) {
        ++pos;
        return 0xFFFD;
    }
    pos += length;
    return c;
}

void AppendUtf8(std::string& out, char32_t cp) {
    char buffer[4];
    out.append(buffer, PutUtf8(buffer, cp));
}

}  // namespace csb
