#include "pagekit/SettingsStore.h"

#include "base/FileIo.h"
#include "base/TextCodec.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace csb {

namespace fs = std::filesystem;

namespace {

// The platform reader fills a 10240-byte buffer, terminator included.
constexpr std::size_t kMaxValueBytes = 10239;
// Every key the program knows fits in a few KiB. Far larger files or lines
// are not a settings file (or a damaged one): they read as empty instead of
// being loaded whole, and writes leave them alone.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxLineBytes = 64 * 1024;
constexpr std::string_view kNewLine = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Section and key names as callers pass them: leading characters up to
// code 32 skipped, trailing blanks dropped (the file side is trimmed too).
std::string_view CleanName(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Bytes of the GBK character at s[i]. Trail bytes can be ASCII letters, ']'
// or '[', so names are walked character by character, never byte by byte.
// Four-byte GB18030 characters walk as two pairs, which is just as safe: their
// second and fourth bytes are digits.
std::size_t CharLength(std::string_view s, std::size_t i) {
    unsigned char lead = static_cast<unsigned char>(s[i]);
    return lead >= 0x81 && lead <= 0xFE && i + 1 < s.size() ? 2 : 1;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names match ignoring the letter case of ASCII characters only.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        std::size_t n = CharLength(a, i);
        if (n == 1 ? FoldAscii(a[i]) != FoldAscii(b[i]) : a.substr(i, n) != b.substr(i, n)) return false;
        i += n;
    }
    return true;
}

struct ParsedLine {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;
    std::size_t valueBegin = 0;  // for a key: offset of the value within the line
    std::string_view value;      // for a key: trimmed
};

ParsedLine ParseLine(std::string_view line) {
    ParsedLine parsed;
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    std::string_view text = line.substr(start);
    if (text.empty() || text.front() == ';') return parsed;
    if (text.front() == '[') {
        // The name runs to the last ']' of the line.
        std::size_t close = std::string_view::npos;
        for (std::size_t i = 1; i < text.size(); i += CharLength(text, i))
            if (text[i] == ']') close = i;
        if (close == std::string_view::npos) return parsed;
        parsed.kind = ParsedLine::Section;
        parsed.name = TrimBlanks(text.substr(1, close - 1));
        return parsed;
    }
    // '=' (0x3D) is never part of a double-byte character.
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return parsed;
    parsed.kind = ParsedLine::Key;
    parsed.name = TrimBlanks(text.substr(0, equals));
    parsed.valueBegin = start + equals + 1;
    parsed.value = TrimBlanks(line.substr(parsed.valueBegin));
    return parsed;
}

// Lines end at CR LF, LF or a lone CR; the ending belongs to no field.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;   // end of the text
    std::size_t next = 0;  // after the line ending
};

LineSpan LineAt(std::string_view text, std::size_t begin) {
    LineSpan span;
    span.begin = begin;
    span.end = std::min(text.find_first_of("\r\n", begin), text.size());
    span.next = span.end;
    if (span.next < text.size()) {
        bool crlf = text[span.next] == '\r' && span.next + 1 < text.size() && text[span.next + 1] == '\n';
        span.next += crlf ? 2 : 1;
    }
    return span;
}

// Where a key lives, or would be added: the first section of that name, its
// first key of that name.
struct Lookup {
    bool sectionFound = false;
    // After the section's last line that is not blank; a new key goes there.
    std::size_t insertAt = 0;
    bool insertAfterUnendedLine = false;
    bool keyFound = false;
    std::size_t lineBegin = 0;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    std::string_view value;
};

Lookup Find(std::string_view text, std::string_view section, std::string_view key) {
    Lookup found;
    bool inSection = false;
    for (std::size_t pos = 0; pos < text.size();) {
        LineSpan span = LineAt(text, pos);
        std::string_view line = text.substr(span.begin, span.end - span.begin);
        ParsedLine parsed = ParseLine(line);
        if (parsed.kind == ParsedLine::Section) {
            if (inSection) break;
            inSection = SameName(parsed.name, section);
        }
        if (inSection) {
            if (!found.sectionFound || !TrimBlanks(line).empty()) {
                found.sectionFound = true;
                found.insertAt = span.next;
                found.insertAfterUnendedLine = span.next == span.end;
            }
            if (parsed.kind == ParsedLine::Key && SameName(parsed.name, key)) {
                found.keyFound = true;
                found.lineBegin = span.begin;
                found.valueBegin = span.begin + parsed.valueBegin;
                found.valueEnd = span.end;
                found.value = parsed.value;
                break;
            }
        }
        pos = span.next;
    }
    return found;
}

enum class Loaded { Missing, Text, Unusable };

// Reads the file when it is a regular file that looks like a settings file:
// bounded in size, no NUL bytes, no absurdly long lines.
Loaded LoadText(const fs::path& path, std::string& text) {
    text.clear();
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return Loaded::Missing;
    if (status.type() != fs::file_type::regular) return Loaded::Unusable;
    if (!ReadFileBytes(Utf8FromPath(path), kMaxFileBytes, text) || text.find('\0') != std::string::npos)
        return Loaded::Unusable;
    for (std::size_t pos = 0; pos < text.size();) {
        LineSpan span = LineAt(text, pos);
        if (span.end - span.begin > kMaxLineBytes) return Loaded::Unusable;
        pos = span.next;
    }
    return Loaded::Text;
}

// A stored value (GBK, trimmed) as a read gives it: at most 10239 bytes.
std::string ValueAsRead(std::string_view gbk) { return CutToGbkBytes(FromGbk(gbk), kMaxValueBytes); }

// A value is one line of the file: line breaks (and NUL bytes, which would
// make the whole file unreadable) become spaces. None of them can be part of
// a double-byte character, so the GBK bytes are safe to patch.
std::string ValueBytes(std::string_view utf8) {
    std::string gbk = ToGbk(CutToGbkBytes(utf8, kMaxValueBytes));
    std::replace_if(
        gbk.begin(), gbk.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return gbk;
}

bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

// A name the reader would find again. A key holding '=' would be split at it,
// and a key starting with ';' or '[' would read as a comment or a section.
bool IsStorableSection(std::string_view gbk) { return !gbk.empty() && !HasLineBreakOrNul(gbk); }
bool IsStorableKey(std::string_view gbk) {
    return !gbk.empty() && !HasLineBreakOrNul(gbk) && gbk.find('=') == gbk.npos && gbk.front() != ';' &&
           gbk.front() != '[';
}

#ifndef _WIN32
const char* DriveFolderFromEnvironment() {
    const char* drive = std::getenv("CAISUANBAO_DRIVE_D");
    return drive != nullptr && *drive != '\0' ? drive : nullptr;
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return {};
}

// The folder that stands in for the D: drive.
fs::path DriveFolder() {
    if (const char* drive = DriveFolderFromEnvironment()) return drive;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path data = dataHome != nullptr && fs::path(dataHome).is_absolute()
                        ? fs::path(dataHome)
                        : HomeFolder() / ".local" / "share";
    return data / "caisuanbao" / "D";
}
#endif

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : m_path(std::move(file)) {}

std::filesystem::path SettingsStore::DefaultPath() {
#ifdef _WIN32
    return fs::path(L"D:\\Documents\\Tencent Files\\Kv\\ule.dll");
#else
    return DriveFolder() / "Documents" / "Tencent Files" / "Kv" / "ule.dll";
#endif
}

std::string SettingsStore::read(std::string_view key) const { return read(kSettingsSection, key); }

std::string SettingsStore::read(std::string_view section, std::string_view key) const {
    std::string gbkSection = ToGbk(CleanName(section));
    std::string gbkKey = ToGbk(CleanName(key));
    if (gbkSection.empty() || gbkKey.empty()) return {};
    std::string text;
    if (LoadText(m_path, text) != Loaded::Text) return {};
    Lookup found = Find(text, gbkSection, gbkKey);
    if (!found.keyFound) return {};
    return ValueAsRead(found.value);
}

std::vector<std::string> SettingsStore::read(std::initializer_list<std::string_view> keys) const {
    std::vector<std::string> values(keys.size());
    const std::string gbkSection = ToGbk(CleanName(kSettingsSection));
    std::string text;
    if (LoadText(m_path, text) != Loaded::Text) return values;
    std::size_t i = 0;
    for (std::string_view key : keys) {
        const std::string gbkKey = ToGbk(CleanName(key));
        if (!gbkKey.empty()) {
            Lookup found = Find(text, gbkSection, gbkKey);
            if (found.keyFound) values[i] = ValueAsRead(found.value);
        }
        ++i;
    }
    return values;
}

bool SettingsStore::write(std::string_view key, std::string_view value) {
    return write(kSettingsSection, key, value);
}

bool SettingsStore::write(std::string_view section, std::string_view key, std::string_view value) {
    std::string gbkSection = ToGbk(CleanName(section));
    std::string gbkKey = ToGbk(CleanName(key));
    if (!IsStorableSection(gbkSection) || !IsStorableKey(gbkKey)) return false;
    std::string text;
    // A file we cannot read as settings is not ours to rewrite.
    if (LoadText(m_path, text) == Loaded::Unusable) return false;

    Lookup found = Find(text, gbkSection, gbkKey);
    // Storing what the key already reads as changes nothing, so the file is
    // left as it is: writing the text back would not give the same bytes
    // (blanks around the value, bytes GBK cannot decode and what lies past
    // the read limit would be lost), and it would replace the file for nothing.
    if ((found.keyFound ? ValueAsRead(found.value) : std::string()) == value) return true;

    std::string gbkValue = ValueBytes(value);
    std::string keyLine = gbkKey + "=" + gbkValue;
    std::string header = "[" + gbkSection + "]";
    std::string updated;
    if (found.keyFound) {
        if (found.valueBegin - found.lineBegin + gbkValue.size() > kMaxLineBytes) return false;
        updated.append(text, 0, found.valueBegin).append(gbkValue).append(text, found.valueEnd);
    } else if (found.sectionFound) {
        if (keyLine.size() > kMaxLineBytes) return false;
        updated.append(text, 0, found.insertAt);
        if (found.insertAfterUnendedLine) updated.append(kNewLine);
        updated.append(keyLine).append(kNewLine).append(text, found.insertAt);
    } else {
        if (keyLine.size() > kMaxLineBytes || header.size() > kMaxLineBytes) return false;
        updated = text;
        if (!updated.empty() && updated.back() != '\n' && updated.back() != '\r') updated.append(kNewLine);
        updated.append(header).append(kNewLine).append(keyLine).append(kNewLine);
    }
    if (updated.size() > kMaxFileBytes) return false;
    if (updated == text) return true;
    // Through a temporary file in the same folder: a reader, or a crash, sees
    // the old file or the new one, never a mix.
    return WriteFileAtomically(Utf8FromPath(m_path), updated);
}

bool SettingsStore::exists() const {
    std::error_code ec;
    return fs::is_regular_file(m_path, ec);
}

bool SettingsStore::create() {
    std::error_code ec;
    fs::path kv = m_path.parent_path();
    fs::path tencent = kv.parent_path();
    fs::path documents = tencent.parent_path();
#ifndef _WIN32
    // Our own data folder stands in for the drive unless a drive folder was
    // named: then a missing folder is a missing drive, and stays missing.
    if (DriveFolderFromEnvironment() == nullptr && m_path == DefaultPath())
        fs::create_directories(documents.parent_path(), ec);
#endif
    for (const fs::path& folder : {documents, tencent, kv}) fs::create_directory(folder, ec);
    if (!exists()) {
        std::string header = "[" + ToGbk(kSettingsSection) + "]" + std::string(kNewLine);
        WriteFileAtomically(Utf8FromPath(m_path), header);
    }
    return exists();
}

}  // namespace csb
