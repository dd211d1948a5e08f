#pragma once

// Texts are UTF-8 in memory and GBK on disk. Characters GBK lacks are written
// in their GB18030 form (GB18030 equals GBK on every GBK character), so
// nothing typed is lost; reading accepts both.

#include <cstddef>
#include <string>
#include <string_view>

namespace csb {

// UTF-8 -> GBK/GB18030 bytes. Invalid UTF-8 bytes become '?'.
std::string ToGbk(std::string_view utf8);
// GBK/GB18030 bytes -> UTF-8. A byte sequence that is not valid GB18030
// becomes U+FFFD, one per undecodable byte.
std::string FromGbk(std::string_view gbk);
// The same into a string that keeps its room (a cell's text being replaced).
void AssignFromGbk(std::string& utf8, std::string_view gbk);

// Number of GBK bytes the text takes on disk.
std::size_t GbkLength(std::string_view utf8);
// The longest prefix of the text whose GBK form has at most maxBytes bytes,
// cut at a character boundary.
std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes);

// True when every byte is ASCII: such a text is the same in UTF-8 and GBK.
bool IsAscii(std::string_view text);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Decodes one UTF-8 character at `pos`; returns its code point and advances
// pos. An invalid byte gives U+FFFD and advances by one.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);
// The same, strictly: a byte that starts no well-formed character (a stray
// or overlong byte, a surrogate, a value past U+10FFFF, a cut sequence)
// gives U+FFFD and advances by one. What it returns is always a character.
char32_t NextWellFormedCodePoint(std::string_view utf8, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace csb
