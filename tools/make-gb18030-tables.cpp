// Writes the tables of our GBK/GB18030 codec (src/base/TextCodecTables.inc)
// from the GB18030 mapping of the C library's iconv. Run once through
// tools/make-gb18030-tables.sh; the output is committed, so neither the build
// nor the program needs iconv.
//
// The codec decodes a two-byte code by its table entry, a four-byte code by
// the run of consecutive characters its number falls in; it encodes by the
// inverse of the two-byte table first, then of the four-byte runs. This
// program checks that this model gives exactly what iconv gives for every
// Unicode scalar value and every two- and four-byte code before it writes.

#include <gnu/libc-version.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kTrailsPerLead = 190;
constexpr int kTwoByteCount = 126 * kTrailsPerLead;
constexpr std::uint32_t kFourByteCount = 126 * 10 * 126 * 10;

[[noreturn]] void Fail(const char* what, std::uint32_t value) {
    std::fprintf(stderr, "make-gb18030-tables: %s (0x%X)\n", what, value);
    std::exit(1);
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) Fail("iconv_open failed", 0);
    }
    // The whole input converted, or nothing when iconv refuses any of it.
    std::optional<std::string> convert(const std::string& in) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[64];
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0)
            return std::nullopt;
        return std::string(buffer, dst);
    }

private:
    iconv_t m_cd;
};

std::string Utf8(std::uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string TwoByteCode(int index) {
    const int trail = index % kTrailsPerLead;
    return {static_cast<char>(0x81 + index / kTrailsPerLead),
            static_cast<char>(trail < 63 ? 0x40 + trail : 0x41 + trail)};
}

std::string FourByteCode(std::uint32_t n) {
    return {static_cast<char>(0x81 + n / 12600), static_cast<char>(0x30 + n / 1260 % 10),
            static_cast<char>(0x81 + n / 10 % 126), static_cast<char>(0x30 + n % 10)};
}

// One character from iconv's UTF-32BE output, or nothing.
std::optional<std::uint32_t> OneCharacter(const std::optional<std::string>& utf32) {
    if (!utf32 || utf32->size() != 4) return std::nullopt;
    std::uint32_t cp = 0;
    for (unsigned char byte : *utf32) cp = cp << 8 | byte;
    return cp;
}

struct Run {
    std::uint32_t index;
    std::uint32_t first;
    std::uint32_t count;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-gb18030-tables OUTPUT\n");
        return 2;
    }
    Iconv decoder("UTF-32BE", "GB18030");
    Iconv encoder("GB18030", "UTF-8");

    for (int byte = 0; byte < 0x100; ++byte) {
        const auto cp = OneCharacter(decoder.convert(std::string(1, static_cast<char>(byte))));
        if (byte < 0x80 ? cp != std::uint32_t(byte) : cp.has_value())
            Fail("single bytes are not ASCII only", byte);
    }

    std::vector<std::uint32_t> twoByte(kTwoByteCount);
    std::map<std::uint32_t, std::string> expectedEncoding;
    for (int i = 0; i < kTwoByteCount; ++i) {
        const auto cp = OneCharacter(decoder.convert(TwoByteCode(i)));
        if (!cp) Fail("a two-byte code does not decode", i);
        if (expectedEncoding.count(*cp)) Fail("two two-byte codes decode to one character", *cp);
        twoByte[i] = *cp;
        expectedEncoding[*cp] = TwoByteCode(i);
    }

    std::vector<Run> runs;
    for (std::uint32_t n = 0; n < kFourByteCount; ++n) {
        const auto cp = OneCharacter(decoder.convert(FourByteCode(n)));
        if (!cp) continue;
        if (!runs.empty() && runs.back().index + runs.back().count == n &&
            runs.back().first + runs.back().count == *cp)
            ++runs.back().count;
        else
            runs.push_back({n, *cp, 1});
        expectedEncoding.emplace(*cp, FourByteCode(n));  // a two-byte code wins
    }

    // The model must encode every scalar value exactly as iconv does.
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::optional<std::string> model;
        if (cp < 0x80)
            model = std::string(1, static_cast<char>(cp));
        else if (auto it = expectedEncoding.find(cp); it != expectedEncoding.end())
            model = it->second;
        if (encoder.convert(Utf8(cp)) != model) Fail("iconv encodes a character unlike the tables", cp);
    }

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) Fail("cannot write the output", 0);
    std::fprintf(
        out,
        "// Generated by tools/make-gb18030-tables.sh from the GB18030 mapping of glibc %s's iconv.\n"
        "// Do not edit; run the script again.\n"
        "// clang-format off\n\n",
        gnu_get_libc_version());
    std::fprintf(out,
                 "// The character of every two-byte code in code order: leads 0x81 to 0xFE, each with\n"
                 "// the trails 0x40 to 0x7E and 0x80 to 0xFE (%d codes a lead).\n"
                 "constexpr char kTwoByteCharacters[] =\n",
                 kTrailsPerLead);
    constexpr int kPerLine = 48;
    for (int i = 0; i < kTwoByteCount; i += kPerLine) {
        if (i % kTrailsPerLead == 0)
            std::fprintf(out, "    /* %02X */ \"", 0x81 + i / kTrailsPerLead);
        else
            std::fprintf(out, "             \"");
        const int lineEnd = std::min(i + kPerLine, (i / kTrailsPerLead + 1) * kTrailsPerLead);
        for (int k = i; k < lineEnd; ++k) std::fputs(Utf8(twoByte[k]).c_str(), out);
        std::fprintf(out, "\"\n");
        i = lineEnd - kPerLine;
    }
    std::fprintf(out, "    ;\n\n");
    std::fprintf(
        out,
        "// A four-byte code b1 b2 b3 b4 has the number\n"
        "// (((b1 - 0x81) * 10 + b2 - 0x30) * 126 + b3 - 0x81) * 10 + b4 - 0x30. A run gives `count`\n"
        "// consecutive numbers from `index` to consecutive characters from `first`; numbers in no run\n"
        "// are not valid.\n"
        "struct FourByteRun {\n"
        "    std::uint32_t index;\n"
        "    char32_t first;\n"
        "    std::uint32_t count;\n"
        "};\n\n"
        "constexpr FourByteRun kFourByteRuns[] = {\n");
    for (const Run& run : runs) std::fprintf(out, "    {%u, 0x%X, %u},\n", run.index, run.first, run.count);
    std::fprintf(out, "};\n");
    if (std::fclose(out) != 0) Fail("cannot write the output", 0);
    std::fprintf(stderr, "make-gb18030-tables: %d two-byte codes, %zu four-byte runs\n", kTwoByteCount,
                 runs.size());
    return 0;
}
