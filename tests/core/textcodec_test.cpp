#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "base/TextCodec.h"

using namespace csb;

namespace {

TEST(TextCodec, GbkOnDiskUtf8InMemory) {
    const struct {
        const char* utf8;
        std::string gbk;
    } cases[] = {
        {"", ""},
        {"abc 1.5", "abc 1.5"},
        {"黑体", "\xBA\xDA\xCC\xE5"},
        {"合计", "\xBA\xCF\xBC\xC6"},
        {"１", "\xA3\xB1"},
        // Not in GBK: written in its four-byte GB18030 form, so nothing is lost.
        {"😀", "\x94\x39\xFC\x36"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToGbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(FromGbk(c.gbk), c.utf8) << c.utf8;
    }
}

TEST(TextCodec, UndecodableBytesBecomeReplacementCharacters) {
    EXPECT_EQ(FromGbk("a\xFF"
                      "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(FromGbk("\xBA"), "\xEF\xBF\xBD");  // a double-byte character cut at the end
    EXPECT_EQ(ToGbk("a\xC3"), "a?");             // invalid UTF-8
}

TEST(TextCodec, RecognisesWellFormedUtf8) {
    for (const char* good : {"", "abc", "客户甲.Kv", "😀"}) EXPECT_TRUE(IsValidUtf8(good)) << good;
    // GBK bytes of 客户, a cut character, an overlong slash, a surrogate.
    for (const char* bad : {"\xBF\xCD\xBB\xA7", "\xE5\xAE", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_FALSE(IsValidUtf8(bad));
}

// Strict decoding: what it gives is always a character, and a byte that
// starts none is U+FFFD on its own, so the rest is still read.
TEST(TextCodec, WellFormedCodePointsOnly) {
    const struct {
        std::string bytes;
        std::u32string characters;
    } cases[] = {
        {"a客😀", U"a客😀"},
        {"\xC0\xAF/", U"\uFFFD\uFFFD/"},                    // an overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xE5\xAE", U"\uFFFD\uFFFD"},                      // cut at the end
        {"\xBF\xCD\xBB\xA7", U"\uFFFD\u037B\uFFFD"},        // GBK bytes of 客户
        {std::string("\0\x7F", 2), std::u32string(U"\0\x7F", 2)},
    };
    for (const auto& c : cases) {
        std::u32string read;
        for (std::size_t pos = 0; pos < c.bytes.size();) read += NextWellFormedCodePoint(c.bytes, pos);
        EXPECT_EQ(read, c.characters) << c.bytes;
    }
}

// Every length a cell's text has, with one byte above 0x7F at every place
// (and inside a longer buffer, so a read past the text would be seen).
TEST(TextCodec, IsAsciiFindsAHighByteAnywhere) {
    for (std::size_t length = 0; length <= 24; ++length) {
        std::string buffer(length + 8, '\x80');
        std::fill_n(buffer.begin(), length, 'a');
        const std::string_view text(buffer.data(), length);
        EXPECT_TRUE(IsAscii(text)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            buffer[at] = '\xB2';
            EXPECT_FALSE(IsAscii(text)) << length << " " << at;
            buffer[at] = 'a';
        }
    }
}

TEST(TextCodec, CutsByGbkBytesAtCharacterBoundaries) {
    EXPECT_EQ(GbkLength("材算宝ab"), 8u);
    EXPECT_EQ(CutToGbkBytes("材算宝ab", 8), "材算宝ab");
    EXPECT_EQ(CutToGbkBytes("材算宝ab", 5), "材算");  // never half a character
    EXPECT_EQ(CutToGbkBytes("材算宝ab", 7), "材算宝a");
    EXPECT_EQ(CutToGbkBytes("abc", 0), "");
}

}  // namespace
