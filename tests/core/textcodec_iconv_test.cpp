// Our GBK/GB18030 tables were generated from the C library's iconv; here the
// codec is held against iconv itself over every character and every code,
// including how each of them treats bytes that do not convert.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/TextCodec.h"

#if defined(__GLIBC__) && __has_include(<iconv.h>)
#define CSB_HAVE_GLIBC_ICONV 1
#include <iconv.h>
#include <cerrno>
#endif

using namespace csb;

namespace {

#ifdef CSB_HAVE_GLIBC_ICONV

// How the program converted through iconv before it had its own tables: each
// input byte iconv refuses is replaced and skipped.
std::string ThroughIconv(iconv_t cd, std::string_view in, std::string_view replacement) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    while (srcLeft > 0) {
        // The input goes in windows of a few KiB: AddressSanitizer checks the
        // whole input handed to each call, which over megabytes with many
        // refused bytes would take minutes.
        size_t window = std::min<size_t>(srcLeft, 4096);
        const size_t before = window;
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, &src, &window, &dst, &dstLeft);
        srcLeft -= before - window;
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // A sequence cut by the window's end is not cut in the input.
        if (errno == EINVAL && window < srcLeft) continue;
        out.append(replacement);
        ++src;
        --srcLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// One descriptor a direction for the whole run, as the program kept them.
std::string IconvToGbk(std::string_view utf8) {
    static const iconv_t cd = iconv_open("GB18030", "UTF-8");
    return ThroughIconv(cd, utf8, "?");
}
std::string IconvFromGbk(std::string_view gbk) {
    static const iconv_t cd = iconv_open("UTF-8", "GB18030");
    return ThroughIconv(cd, gbk, "\xEF\xBF\xBD");
}

#define CSB_REQUIRE_ICONV()
#else
std::string IconvToGbk(std::string_view) { return {}; }
std::string IconvFromGbk(std::string_view) { return {}; }
#define CSB_REQUIRE_ICONV() \
    GTEST_SKIP() << "the codec's tables come from glibc's iconv, which this platform lacks"
#endif

std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string s;
    for (unsigned b : bytes) s += static_cast<char>(b);
    return s;
}

// Compares a long text in one piece and, when it differs, names the first
// piece that differs, so a failure points at one character or code.
template <typename Piece>
void ExpectSameConversion(std::size_t count, Piece piece, std::string (*ours)(std::string_view),
                          std::string (*theirs)(std::string_view)) {
    std::string all;
    for (std::size_t i = 0; i < count; ++i) all += piece(i);
    if (ours(all) == theirs(all)) return;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string one = piece(i);
        ASSERT_EQ(ours(one), theirs(one)) << "piece " << i;
    }
    ADD_FAILURE() << "the whole text converts differently, every piece alike";
}

TEST(TextCodecAgainstIconv, EncodesEveryCharacterAlike) {
    CSB_REQUIRE_ICONV();
    std::vector<char32_t> characters;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) characters.push_back(c);
    ExpectSameConversion(
        characters.size(),
        [&](std::size_t i) {
            std::string s;
            AppendUtf8(s, characters[i]);
            return s;
        },
        &ToGbk, &IconvToGbk);
}

TEST(TextCodecAgainstIconv, DecodesEveryTwoByteCodeAlike) {
    CSB_REQUIRE_ICONV();
    // Every lead with every second byte, the invalid ones too.
    ExpectSameConversion(
        126 * 256,
        [](std::size_t i) {
            return Bytes({0x81 + unsigned(i / 256), unsigned(i % 256)});
        },
        &FromGbk, &IconvFromGbk);
}

TEST(TextCodecAgainstIconv, DecodesEveryFourByteCodeAlike) {
    CSB_REQUIRE_ICONV();
    ExpectSameConversion(
        126 * 10 * 126 * 10,
        [](std::size_t i) {
            const auto n = static_cast<unsigned>(i);
            return Bytes({0x81 + n / 12600, 0x30 + n / 1260 % 10, 0x81 + n / 10 % 126, 0x30 + n % 10});
        },
        &FromGbk, &IconvFromGbk);
}

// Broken input: cut, overlong and surrogate UTF-8, stray and cut GB18030
// codes, at every position and at the end of the text.
TEST(TextCodecAgainstIconv, TreatsBrokenBytesAlike) {
    CSB_REQUIRE_ICONV();
    const std::string pieces[] = {"a",
                                  "1",
                                  "木",
                                  "😀",
                                  "\x80",
                                  "\xBF",
                                  "\xC0\xAF",
                                  "\xC2",
                                  "\xE5\xAE",
                                  "\xED\xA0\x80",
                                  "\xF4\x90\x80\x80",
                                  "\xF5\x80\x80\x80",
                                  "\xFF",
                                  "\x81",
                                  "\x81\x30",
                                  "\x81\x30\x81",
                                  "\x84\x31\xA4\x39",
                                  "\x90\x30\x81\x30",
                                  "\xE3\x32\x9A\x36",
                                  "\xFE\x39\xFE\x39",
                                  "\xBA\x7F",
                                  "\xBA\xFF",
                                  "\xFE\x51",
                                  "\xEE\x9E\x8D"};
    std::mt19937 random(20240601);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int parts = round % 6 + 1;
        for (int k = 0; k < parts; ++k) {
            if (round % 3 == 0)
                text += static_cast<char>(anyByte(random));
            else
                text += pieces[pick(random)];
        }
        ASSERT_EQ(ToGbk(text), IconvToGbk(text)) << testing::PrintToString(text);
        ASSERT_EQ(FromGbk(text), IconvFromGbk(text)) << testing::PrintToString(text);
        ASSERT_EQ(GbkLength(text), IconvToGbk(text).size()) << testing::PrintToString(text);
    }
}

}  // namespace
