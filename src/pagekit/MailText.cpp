#include "pagekit/MailText.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "base/TextCodec.h"
#include "pagekit/Pop3Client.h"

namespace csb {

namespace {

// Nested multiparts deeper than this hold no text of ours.
constexpr int kMaxPartDepth = 16;

void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

template <typename T>
struct Unref {
    void operator()(T* object) const {
        if (object != nullptr) g_object_unref(object);
    }
};
template <typename T>
using GPtr = std::unique_ptr<T, Unref<T>>;

struct OptionsFree {
    void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
};

std::unique_ptr<GMimeParserOptions, OptionsFree> MakeOptions() {
    std::unique_ptr<GMimeParserOptions, OptionsFree> options(g_mime_parser_options_new());
    // Headers written raw (no RFC 2047) are UTF-8 when they are valid UTF-8,
    // else Chinese mail programs' GBK, which GB18030 covers.
    const char* fallback[] = {"UTF-8", "GB18030", nullptr};
    g_mime_parser_options_set_fallback_charsets(options.get(), fallback);
    g_mime_parser_options_set_rfc2047_compliance_mode(options.get(), GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_parameter_compliance_mode(options.get(), GMIME_RFC_COMPLIANCE_LOOSE);
    return options;
}

// Valid UTF-8 with every line ending in '\n': undecodable bytes become
// U+FFFD, zero bytes go.
std::string CleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const bool valid = IsValidUtf8(text);
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\r') {
            out.push_back('\n');
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else if (c == '\0') {
            ++i;
        } else if (valid || static_cast<unsigned char>(c) < 0x80) {
            out.push_back(c);
            ++i;
        } else {
            // NextCodePoint passes surrogates, values past U+10FFFF and
            // overlong forms on; an overlong form ("\xC0\x8D") would bring a
            // carriage return or a zero byte back in.
            const std::size_t start = i;
            const char32_t cp = NextCodePoint(text, i);
            const std::size_t length = i - start;
            const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
            const bool character = cp >= smallest && !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
            AppendUtf8(out, character ? cp : U'\uFFFD');
        }
    }
    return out;
}

// A body cut after n lines may end inside a character: drop that piece.
std::string_view WithoutCutUtf8(std::string_view bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(bytes[size - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? bytes.substr(0, size - back) : bytes;
    }
    return bytes;
}

std::string FromGbkText(std::string_view bytes) {
    std::string text = FromGbk(bytes);
    // A character cut at the end decodes to one replacement character.
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    if (text.size() >= kReplacement.size() && text.ends_with(kReplacement))
        text.resize(text.size() - kReplacement.size());
    return text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

bool IsChineseCharset(const std::string& charset) {
    static constexpr std::array<std::string_view, 12> kNames = {
        "gb18030",  "gbk",   "gb2312",      "cp936",    "x-gbk",      "euc-cn",
        "x-euc-cn", "ms936", "windows-936", "csgb2312", "gb_2312-80", "chinese"};
    return std::find(kNames.begin(), kNames.end(), charset) != kNames.end();
}

bool IsUtf8OrUnnamed(const std::string& charset) {
    return charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "us-ascii" ||
           charset == "ascii";
}

// The decoded content of a part: the transfer encoding undone, the bytes as
// they are.
std::string ContentBytes(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (content == nullptr) return {};
    GPtr<GMimeStream> stream(g_mime_stream_mem_new());
    if (g_mime_data_wrapper_write_to_stream(content, stream.get()) < 0) return {};
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    if (bytes == nullptr || bytes->len == 0) return {};
    return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

std::string PartText(GMimePart* part) {
    const std::string bytes = ContentBytes(part);
    const char* named = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset");
    const std::string charset = Lower(named != nullptr ? named : "");
    if (IsChineseCharset(charset)) return FromGbkText(bytes);
    if (!IsUtf8OrUnnamed(charset) && GMIME_IS_TEXT_PART(part)) {
        // Any other named charset goes through the library's converter.
        if (char* converted = g_mime_text_part_get_text(GMIME_TEXT_PART(part))) {
            std::string text(converted);
            g_free(converted);
            return text;
        }
    }
    // Said to be UTF-8 (or nothing said): believe it when it is; else it is
    // most likely GBK from a program that did not say so.
    const std::string_view whole = WithoutCutUtf8(bytes);
    if (IsValidUtf8(whole)) return std::string(whole);
    return FromGbkText(bytes);
}

GMimePart* FindTextPart(GMimeObject* object, const char* subtype, int depth) {
    if (object == nullptr || depth > kMaxPartDepth) return nullptr;
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i)
            if (GMimePart* found = FindTextPart(g_mime_multipart_get_part(multipart, i), subtype, depth + 1))
                return found;
        return nullptr;
    }
    // A mail attached to a mail is someone else's text: not looked into.
    if (!GMIME_IS_PART(object)) return nullptr;
    GMimeContentType* type = g_mime_object_get_content_type(object);
    if (type == nullptr || !g_mime_content_type_is_type(type, "text", subtype)) return nullptr;
    return GMIME_PART(object);
}

// The subject as written, decoded. The library's own subject drops trailing
// spaces, and a trailing space makes a different subject.
std::string Subject(GMimeMessage* message, GMimeParserOptions* options) {
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
    GMimeHeader* header = headers != nullptr ? g_mime_header_list_get_header(headers, "Subject") : nullptr;
    const char* raw = header != nullptr ? g_mime_header_get_raw_value(header) : nullptr;
    if (raw == nullptr) return {};
    std::string_view value(raw);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
    // Unfold: a line break followed by white space is no part of the text.
    std::string unfolded;
    unfolded.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' || value[i] == '\n') continue;
        unfolded.push_back(value[i]);
    }
    // The space after the colon belongs to the header, not the subject.
    const std::size_t start = unfolded.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    char* decoded = g_mime_utils_header_decode_text(options, unfolded.c_str() + start);
    if (decoded == nullptr) return {};
    std::string subject(decoded);
    g_free(decoded);
    return subject;
}

}  // namespace

MailText DecodeMail(std::string_view raw) {
    InitOnce();
    if (raw.size() > kMaxMailBytes) raw = raw.substr(0, kMaxMailBytes);
    const auto options = MakeOptions();
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(raw.data(), raw.size()));
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
    if (!message) return {};

    MailText mail;
    mail.subject = CleanText(Subject(message.get(), options.get()));
    GMimeObject* body = g_mime_message_get_mime_part(message.get());
    GMimePart* part = FindTextPart(body, "plain", 0);
    if (part == nullptr) part = FindTextPart(body, "html", 0);
    if (part != nullptr) mail.body = CleanText(PartText(part));
    return mail;
}

std::string FirstLines(std::string_view text, int lines) {
    std::size_t end = 0;
    for (int i = 0; i < lines && end < text.size(); ++i) {
        const std::size_t newline = text.find('\n', end);
        end = newline == std::string_view::npos ? text.size() : newline + 1;
    }
    return std::string(text.substr(0, lines > 0 ? end : 0));
}

}  // namespace csb
