#include "tables/Workbook.h"

#ifndef CSB_WITHOUT_XLSXWRITER
#include <dlfcn.h>
#include <xlsxwriter.h>
#endif

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <utility>

#ifndef _WIN32
#include <locale.h>
#endif

#include "base/FileIo.h"
#include "base/TextCodec.h"
#include "tables/texts.h"

namespace csb {

namespace {

// Most characters a cell holds (the spreadsheet's own limit; libxlsxwriter refuses more).
constexpr std::size_t kMaxCellCharacters = 32767;

struct Range {
    char32_t first, last;
};

// East Asian Width W and F: Hangul, the CJK blocks, full-width forms and the
// emoji most often typed. Sorted, for a binary search.
constexpr std::array<Range, 17> kWide = {{
    {0x1100, 0x115F},
    {0x2E80, 0x303E},
    {0x3041, 0x33FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},
    {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
}};

// libxlsxwriter copies the bytes into the sheet's XML as they are: a text
// that is not UTF-8 would make a file no spreadsheet program opens.
// (Unused in a build without the workbook library.)
[[maybe_unused]] const std::string& ValidUtf8(const std::string& text, std::string& repaired) {
    if (IsValidUtf8(text)) return text;
    repaired.clear();
    for (std::size_t pos = 0; pos < text.size();) AppendUtf8(repaired, NextWellFormedCodePoint(text, pos));
    return repaired;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// "_x" + four hex digits + "_": how the workbook's XML writes a character it
// cannot hold, and what a spreadsheet program decodes when it reads one.
bool StartsEscape(std::string_view text, std::size_t pos) {
    return pos + 7 <= text.size() && text[pos] == '_' && text[pos + 1] == 'x' && IsHex(text[pos + 2]) &&
           IsHex(text[pos + 3]) && IsHex(text[pos + 4]) && IsHex(text[pos + 5]) && text[pos + 6] == '_';
}

// Control characters other than tab and line feed, and U+FFFE and U+FFFF,
// may not stand in XML 1.0; a carriage return would be read back as a line
// feed.
bool MustEscape(char32_t c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0xFFFE || c == 0xFFFF; }

// The text as a cell of the sheet must carry it so that spreadsheet programs
// read back exactly the text written: characters the XML cannot hold as
// _xHHHH_, and an underscore that would otherwise start such an escape as
// _x005F_. libxlsxwriter passes both through as they are.
[[maybe_unused]] const std::string& EscapeForSheet(const std::string& text, std::string& escaped) {
    bool needed = false;
    for (std::size_t pos = 0; pos < text.size() && !needed; ++pos) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        needed = (byte < 0x20 && byte != '\t' && byte != '\n') ||
                 (byte == 0xEF && text.compare(pos, 2, "\xEF\xBF") == 0) || StartsEscape(text, pos);
    }
    if (!needed) return text;
    escaped.clear();
    for (std::size_t pos = 0; pos < text.size();) {
        if (StartsEscape(text, pos)) {
            escaped += "_x005F_";
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t c = NextCodePoint(text, pos);
        if (MustEscape(c)) {
            char code[8];
            std::snprintf(code, sizeof code, "_x%04X_", static_cast<unsigned>(c));
            escaped += code;
        } else {
            escaped.append(text, start, pos - start);
        }
    }
    return escaped;
}

// libxlsxwriter prints widths and margins with printf: under a comma-decimal
// locale (which Qt sets from the environment) the sheet would say width="10,7"
// and no spreadsheet program would open it. While it writes, this thread
// formats numbers the C way; other threads keep their locale.
class CNumbersWhileWriting {
public:
    CNumbersWhileWriting() {
#ifdef _WIN32
        m_perThread = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
        if (const char* old = std::setlocale(LC_NUMERIC, nullptr)) m_old = old;
        std::setlocale(LC_NUMERIC, "C");
#else
        m_c = newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(nullptr)));
        if (m_c) m_old = uselocale(m_c);
#endif
    }
    ~CNumbersWhileWriting() {
#ifdef _WIN32
        std::setlocale(LC_NUMERIC, m_old.c_str());
        _configthreadlocale(m_perThread);
#else
        if (m_c) {
            uselocale(m_old);
            freelocale(m_c);
        }
#endif
    }
    CNumbersWhileWriting(const CNumbersWhileWriting&) = delete;
    CNumbersWhileWriting& operator=(const CNumbersWhileWriting&) = delete;

private:
#ifdef _WIN32
    int m_perThread = 0;
    std::string m_old = "C";
#else
    locale_t m_c = nullptr;
    locale_t m_old = nullptr;
#endif
};

[[maybe_unused]] std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

#ifndef CSB_WITHOUT_XLSXWRITER
// libxlsxwriter is loaded at the first export, not with the program: it and
// the compression libraries under it would otherwise be mapped and bound at
// every start, and every symbol the program looks up while it starts would
// search them too, for a button most sessions never press.
struct XlsxLibrary {
    decltype(&::workbook_new) workbookNew = nullptr;
    decltype(&::workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&::workbook_add_format) addFormat = nullptr;
    decltype(&::format_set_num_format) setNumFormat = nullptr;
    decltype(&::worksheet_write_string) writeString = nullptr;
    decltype(&::worksheet_set_column) setColumn = nullptr;
    decltype(&::workbook_close) close = nullptr;
    decltype(&::lxw_workbook_free) free = nullptr;
    decltype(&::lxw_strerror) strerror = nullptr;
    std::string failure;  // why it could not be loaded; empty when it was
};

template <typename Function>
bool Bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

// Loaded once, by whichever thread exports first; never unloaded.
const XlsxLibrary& Xlsx() {
    static const XlsxLibrary library = [] {
        XlsxLibrary lib;
        void* handle = ::dlopen(CSB_XLSXWRITER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            lib.failure =
                std::string(tabletext::kWorkbookLibraryMissing) + (why ? why : CSB_XLSXWRITER_LIBRARY);
            return lib;
        }
        const bool bound = Bind(handle, "workbook_new", lib.workbookNew) &&
                           Bind(handle, "workbook_add_worksheet", lib.addWorksheet) &&
                           Bind(handle, "workbook_add_format", lib.addFormat) &&
                           Bind(handle, "format_set_num_format", lib.setNumFormat) &&
                           Bind(handle, "worksheet_write_string", lib.writeString) &&
                           Bind(handle, "worksheet_set_column", lib.setColumn) &&
                           Bind(handle, "workbook_close", lib.close) &&
                           Bind(handle, "lxw_workbook_free", lib.free) &&
                           Bind(handle, "lxw_strerror", lib.strerror);
        if (!bound) lib.failure = std::string(tabletext::kWorkbookLibraryMissing) + CSB_XLSXWRITER_LIBRARY;
        return lib;
    }();
    return library;
}
#endif

}  // namespace

bool IsWideCharacter(char32_t c) {
    if (c < kWide.front().first) return false;
    const auto it = std::upper_bound(kWide.begin(), kWide.end(), c,
                                     [](char32_t value, const Range& r) { return value < r.first; });
    return it != kWide.begin() && c <= std::prev(it)->last;
}

double FitWidth(std::string_view utf8) {
    if (utf8.empty()) return 0;
    int units = 1;
    for (std::size_t pos = 0; pos < utf8.size();) units += IsWideCharacter(NextCodePoint(utf8, pos)) ? 2 : 1;
    return units;
}

std::string Workbook::CellAddress(int row, int column) {
    std::string letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

Workbook::Workbook(const std::string& path) : m_replacement(std::make_unique<FileReplacement>(path)) {
    if (!m_replacement->ok()) {
        m_failure = m_replacement->failure();
        return;
    }
#ifdef CSB_WITHOUT_XLSXWRITER
    // A build without the workbook library (the Windows one: Debian has no
    // libxlsxwriter for it) says so at the first call instead of writing.
    m_failure = tabletext::kNoWorkbookLibrary;
#else
    const XlsxLibrary& xlsx = Xlsx();
    if (!xlsx.failure.empty()) {
        m_failure = xlsx.failure;
        return;
    }
    m_book = xlsx.workbookNew(Utf8FromPath(m_replacement->temporaryPath()).c_str());
    if (m_book) m_sheet = xlsx.addWorksheet(m_book, nullptr);
    if (m_sheet) m_textFormat = xlsx.addFormat(m_book);
    if (!m_textFormat) {
        m_failure = tabletext::kWorkbookNoMemory;
        return;
    }
    xlsx.setNumFormat(m_textFormat, "@");
#endif
}

Workbook::~Workbook() {
    // A workbook never saved is not written: the temporary file goes with
    // the replacement and the target stays as it was.
#ifndef CSB_WITHOUT_XLSXWRITER
    if (m_book) {
        Xlsx().free(m_book);
        m_book = nullptr;
    }
#endif
}

bool Workbook::fail(std::string* reason, std::string text) {
    if (reason) *reason = text;
    if (m_failure.empty()) m_failure = std::move(text);
    return false;
}

bool Workbook::setText(int row, int column, const std::string& text, std::string* reason) {
    if (!m_textFormat) return fail(reason, m_failure);
#ifdef CSB_WITHOUT_XLSXWRITER
    (void)row, (void)column, (void)text;
    return false;
#else
    if (row < 0 || column < 0 || row >= LXW_ROW_MAX || column >= LXW_COL_MAX)
        return fail(reason, tabletext::kCell + CellAddress(row, column) + tabletext::kCellOutside);
    std::string repaired, escaped;
    const std::string& value = ValidUtf8(text, repaired);
    if (CharacterCount(value) > kMaxCellCharacters)
        return fail(reason, tabletext::kCell + CellAddress(row, column) + tabletext::kCellTooLong +
                                std::to_string(kMaxCellCharacters) + tabletext::kCharacters);
    const std::string& stored = EscapeForSheet(value, escaped);
    const XlsxLibrary& xlsx = Xlsx();
    const lxw_error error = xlsx.writeString(m_sheet, static_cast<lxw_row_t>(row),
                                             static_cast<lxw_col_t>(column), stored.c_str(), m_textFormat);
    if (error != LXW_NO_ERROR)
        return fail(reason, tabletext::kCell + CellAddress(row, column) + "：" + xlsx.strerror(error));
    if (static_cast<std::size_t>(column) >= m_fitted.size()) m_fitted.resize(column + 1, 0.0);
    m_fitted[column] = std::max(m_fitted[column], FitWidth(value));
    return true;
#endif
}

double Workbook::fittedWidth(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < m_fitted.size() ? m_fitted[column] : 0.0;
}

bool Workbook::setColumnWidth(int column, double width, std::string* reason) {
    if (!m_sheet) return fail(reason, m_failure);
#ifdef CSB_WITHOUT_XLSXWRITER
    (void)column, (void)width;
    return false;
#else
    const auto c = static_cast<lxw_col_t>(column);
    const XlsxLibrary& xlsx = Xlsx();
    const lxw_error error = xlsx.setColumn(m_sheet, c, c, width, nullptr);
    if (error != LXW_NO_ERROR)
        return fail(reason, tabletext::kColumnWidth + std::string(xlsx.strerror(error)));
    return true;
#endif
}

bool Workbook::save(std::string* reason) {
    if (!m_failure.empty() || !m_book)
        return fail(reason, m_failure.empty() ? tabletext::kWorkbookSaved : m_failure);
#ifdef CSB_WITHOUT_XLSXWRITER
    return false;
#else
    // workbook_close writes the file and frees the workbook, whatever it returns.
    lxw_error error;
    {
        CNumbersWhileWriting cNumbers;
        error = Xlsx().close(m_book);
    }
    m_book = nullptr;
    m_sheet = nullptr;
    m_textFormat = nullptr;
    if (error != LXW_NO_ERROR)
        return fail(reason, tabletext::kCannotWriteWorkbook + std::string(Xlsx().strerror(error)));
    std::string failure;
    if (!m_replacement->commit(&failure)) return fail(reason, std::move(failure));
    return true;
#endif
}

}  // namespace csb
