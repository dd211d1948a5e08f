#include "tables/TableFile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "base/FileIo.h"
#include "base/TextCodec.h"
#include "tables/texts.h"

namespace csb::TableFile {

namespace {

constexpr std::string_view kMagic = "TBLD";
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kTitleField = 256;    // print title, zero-terminated
constexpr std::size_t kFaceField = 32;      // font face, zero-terminated
constexpr std::size_t kOldTextField = 256;  // cell text before version 6
constexpr std::size_t kEditorSize = 40;
constexpr std::size_t kEditorTextA = 8;
constexpr std::size_t kEditorTextB = 12;
constexpr std::size_t kEditorItem = 100;
constexpr std::size_t kMergeSize = 24;
constexpr std::size_t kFontRecordSize = 68;   // row, column, 60-byte LOGFONTA
constexpr std::size_t kValueRecordSize = 12;  // row, column, one integer
constexpr std::size_t kRuleSize = 16;
constexpr std::int32_t kDefaultMargin = 9;

std::size_t SettingsBlockSize(std::int32_t version) {
    switch (version) {
    case 1: return 124;
    case 2: return 128;
    case 3: return 132;
    case 4: return 136;
    default: return 464;  // 5 and 6
    }
}

// A C string stored in a std::string ends at its first zero byte.
std::string_view UpToZero(std::string_view s) { return s.substr(0, s.find('\0')); }

// ---- writing ------------------------------------------------------------------

// A zero-terminated text of a fixed-size field: at most size - 1 GBK bytes,
// cut at a character boundary.
std::string GbkField(std::string_view utf8, std::size_t size) {
    return ToGbk(CutToGbkBytes(UpToZero(utf8), size - 1));
}

// A little-endian 32-bit value at p.
inline void StoreU32(char* p, std::uint32_t value) {
    p[0] = static_cast<char>(value & 0xFF);
    p[1] = static_cast<char>((value >> 8) & 0xFF);
    p[2] = static_cast<char>((value >> 16) & 0xFF);
    p[3] = static_cast<char>((value >> 24) & 0xFF);
}

// The bytes of a file or of one of its lists. Records are small and many,
// so a write is a bounds check and a copy; the room grows without filling it
// first, so reserved room that is never written costs no memory.
class ByteWriter {
public:
    ByteWriter() = default;
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;
    ~ByteWriter() { std::free(m_data); }

    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void u32(std::uint32_t value) { StoreU32(room(4), value); }
    void u8(std::uint8_t value) { *room(1) = static_cast<char>(value); }
    void bytes(std::string_view b) {
        if (!b.empty()) std::memcpy(room(b.size()), b.data(), b.size());
    }
    // A fixed-size field: the bytes (at most size), then zeros.
    void field(std::string_view b, std::size_t size) {
        b = b.substr(0, size);
        char* p = room(size);
        if (!b.empty()) std::memcpy(p, b.data(), b.size());
        std::memset(p + b.size(), 0, size - b.size());
    }
    // Fixed-size zero-terminated text field.
    void textField(std::string_view utf8, std::size_t size) { field(GbkField(utf8, size), size); }
    void reserve(std::size_t size) {
        if (size > m_capacity) grow(size);
    }
    std::size_t size() const { return m_size; }
    std::string_view view() const { return {m_data, m_size}; }

    // The next n bytes, for the caller to fill.
    char* room(std::size_t n) {
        if (n > m_capacity - m_size) grow(m_size + n);
        char* p = m_data + m_size;
        m_size += n;
        return p;
    }

private:
    void grow(std::size_t needed) {
        const std::size_t capacity = std::max({needed, 2 * m_capacity, std::size_t{256}});
        void* data = std::realloc(m_data, capacity);
        if (data == nullptr) throw std::bad_alloc();
        m_data = static_cast<char*>(data);
        m_capacity = capacity;
    }

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// One text conversion that remembers its last input: neighbouring cells
// nearly always share a font face, which then is converted only once.
class LastConversion {
public:
    using Convert = std::string (*)(std::string_view);
    explicit LastConversion(Convert convert) : m_convert(convert) {}

    const std::string& operator()(std::string_view in) {
        if (!m_valid || in != m_in) {
            m_in = in;
            m_out = m_convert(in);
            m_valid = true;
        }
        return m_out;
    }

private:
    Convert m_convert;
    bool m_valid = false;
    std::string m_in, m_out;
};

std::string FaceField(std::string_view face) { return GbkField(face, kFaceField); }

void WriteLogFont(ByteWriter& w, const LogFont& f, LastConversion& face) {
    w.i32(f.height);
    w.i32(f.width);
    w.i32(f.escapement);
    w.i32(f.orientation);
    w.i32(f.weight);
    w.u8(f.italic);
    w.u8(f.underline);
    w.u8(f.strikeOut);
    w.u8(f.charSet);
    w.u8(f.outPrecision);
    w.u8(f.clipPrecision);
    w.u8(f.quality);
    w.u8(f.pitchAndFamily);
    w.field(face(f.faceName), kFaceField);
}

// One attribute list: its records, and how many.
struct RecordList {
    ByteWriter records;
    std::int32_t count = 0;

    // A record of the cell and `payload` more bytes, which the caller fills.
    char* add(int row, int column, std::size_t payload) {
        ++count;
        char* p = records.room(8 + payload);
        StoreU32(p, static_cast<std::uint32_t>(row));
        StoreU32(p + 4, static_cast<std::uint32_t>(column));
        return p + 8;
    }
    // A record of the cell and one 32-bit value.
    void addValue(int row, int column, std::uint32_t value) { StoreU32(add(row, column, 4), value); }
};

// ---- reading ------------------------------------------------------------------

// A little-endian 32-bit value at p.
inline std::uint32_t LoadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t left() const { return m_bytes.size() - m_pos; }
    std::size_t position() const { return m_pos; }
    void skip(std::size_t n) { m_pos += n; }
    // The next record's row, without reading past it.
    std::int32_t peekI32() const {
        ByteReader copy = *this;
        return copy.i32();
    }
    // Every read below requires left() to cover it; the parser checks first.
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint32_t u32() {
        const std::uint32_t value = LoadU32(m_bytes.data() + m_pos);
        m_pos += 4;
        return value;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(m_bytes[m_pos++]); }
    std::string_view take(std::size_t n) {
        const std::string_view b = m_bytes.substr(m_pos, n);
        m_pos += n;
        return b;
    }
    // A fixed-size field read up to its first zero byte.
    std::string_view field(std::size_t size) { return UpToZero(take(size)); }
    // A fixed-size text field, decoded into utf8.
    void text(std::size_t size, std::string& utf8) { AssignFromGbk(utf8, field(size)); }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

void ReadLogFont(ByteReader& r, LastConversion& face, LogFont& f) {
    f.height = r.i32();
    f.width = r.i32();
    f.escapement = r.i32();
    f.orientation = r.i32();
    f.weight = r.i32();
    f.italic = r.u8();
    f.underline = r.u8();
    f.strikeOut = r.u8();
    f.charSet = r.u8();
    f.outPrecision = r.u8();
    f.clipPrecision = r.u8();
    f.quality = r.u8();
    f.pitchAndFamily = r.u8();
    const std::string& faceName = face(r.field(kFaceField));
    if (f.faceName != faceName) f.faceName = faceName;
}

// The font records of neighbouring cells are nearly always the same bytes: a
// record is made into a font once, and the cells share it while its bytes
// repeat.
class FontRecords {
public:
    void read(ByteReader& r, SharedFont& font) {
        const std::string_view bytes = r.take(kFontRecordSize - 8);
        if (!m_valid || bytes != m_bytes) {
            ByteReader record(bytes);
            LogFont read;
            ReadLogFont(record, m_face, read);
            // The font the cell has already (the grid's default) serves as well.
            if (read == *font)
                m_font = font;
            else
                m_font = SharedFont(read);
            m_bytes = bytes;
            m_valid = true;
        }
        font = m_font;
    }

private:
    LastConversion m_face{&FromGbk};
    bool m_valid = false;
    std::string_view m_bytes;
    SharedFont m_font;
};

// The record counts of the settings block, in file order.
struct Counts {
    std::int32_t editors = 0, merges = 0, cells = 0;
    std::int32_t fonts = 0, backgrounds = 0, textColors = 0, formats = 0;
    std::int32_t attributeA = 0, margins = 0, flagB = 0, states = 0;
    std::int32_t rulesA = 0, rulesB = 0;
};

// Reads a whole file into a fresh grid. Every count and length is checked
// against the bytes left before anything is read or allocated for it, and
// every record must name a cell of the grid; the first fault ends the parse.
class Parser {
public:
    Parser(std::string_view bytes, Grid& grid, const Content& content)
        : m_bytes(bytes), m_in(bytes), m_grid(grid), m_content(content) {}

    bool run(std::size_t fileSize);
    const std::string& error() const { return m_error; }

private:
    bool fail(std::string why) {
        m_error = std::move(why);
        return false;
    }
    bool need(std::size_t bytes, const char* what) {
        if (m_in.left() < bytes)
            return fail(std::string(tabletext::kDamaged) + what + tabletext::kEndsInside);
        return true;
    }
    // A count of records of at least minSize bytes each.
    bool checkCount(std::int32_t count, std::size_t minSize, const char* what) {
        if (count < 0) return fail(std::string(tabletext::kDamaged) + what + tabletext::kNegativeCount);
        return need(static_cast<std::size_t>(count) * minSize, what);
    }
    bool checkCell(std::int32_t row, std::int32_t column, const char* what, std::int32_t index) {
        if (m_grid.isValid(row, column)) return true;
        return fail(std::string(tabletext::kDamaged) + what + tabletext::kRecordOutside + " (" +
                    std::to_string(index) + ": " + std::to_string(row) + ", " + std::to_string(column) + ")");
    }

    bool readSettings();
    bool readSizes();
    bool readEditors();
    bool readMerges();
    bool readCells();
    struct AttributeList {
        std::int32_t count;
        std::size_t size;
        const char* what;
    };
    std::array<AttributeList, 8> attributeLists() const;
    bool readAllRules();
    bool readAttributes();
    bool checkAttributes();
    bool failAsChecked();
    bool readRules(std::int32_t count, std::vector<RuleRecord>& rules, const char* what);
    bool checkList(std::int32_t count, std::size_t recordSize, const char* what);
    bool applyRecords();

    // Where a list of records starts in the file, and how many it holds.
    struct List {
        std::size_t start = 0;
        std::int32_t count = 0;
    };

    std::string_view m_bytes;
    ByteReader m_in;
    Grid& m_grid;
    const Content& m_content;
    std::string m_error;
    std::int32_t m_version = 0;
    std::int32_t m_rows = 0, m_columns = 0;
    Counts m_counts;
    // The cell list, checked whole before any of it is applied, and the
    // attribute lists, in file order.
    List m_cellList;
    std::array<List, 8> m_attributeLists;
    std::size_t m_attributesStart = 0;
    FontRecords m_fonts;
    // A load of some rows' texts: those rows, and where their cell records start.
    std::vector<unsigned char> m_wantedRows;  // 1 for each row asked for; empty for none
    std::vector<std::size_t> m_wantedCells;
};

bool Parser::run(std::size_t fileSize) {
    if (fileSize < kMinimumFileSize)
        return fail(tabletext::kTooShort + std::to_string(kMinimumFileSize) + tabletext::kTooShortEnd);
    if (m_in.take(4) != kMagic) return fail(tabletext::kNoMark);
    m_version = m_in.i32();
    m_in.take(4);  // two reserved 16-bit fields
    if (m_version < 1 || m_version > kVersion)
        return fail(tabletext::kVersion + std::to_string(m_version) + tabletext::kVersionEnd);
    return readSettings() && readSizes() && readEditors() && readMerges() && readCells() &&
           readAttributes() && applyRecords();
}

bool Parser::readSettings() {
    if (!need(SettingsBlockSize(m_version), tabletext::kSettingsPart)) return false;
    m_rows = m_in.i32();
    m_columns = m_in.i32();
    const std::int32_t fixedRows = m_in.i32();
    const std::int32_t fixedColumns = m_in.i32();
    const std::int32_t defaultRowHeight = m_in.i32();
    const std::int32_t defaultColumnWidth = m_in.i32();
    GridSettings s;
    s.gridLineColor = m_in.u32();
    s.defaultBackground = m_in.u32();
    s.defaultTextColor = m_in.u32();
    s.frameColor = m_in.u32();
    s.gridLineMode = m_in.i32();
    s.rowResizing = m_in.i32();
    s.columnResizing = m_in.i32();
    s.editing = m_in.i32();
    s.printerDialog = m_in.i32();
    s.selection = m_in.i32();
    s.printPreview = m_in.i32();
    s.alternateShading = m_in.i32();
    s.alternateDirection = m_in.i32();
    s.alternateColor1 = m_in.u32();
    s.alternateColor2 = m_in.u32();

    Counts& n = m_counts;
    for (std::int32_t* count : {&n.editors, &n.merges, &n.cells, &n.fonts, &n.backgrounds, &n.textColors,
                                &n.formats, &n.attributeA, &n.margins, &n.flagB})
        *count = m_in.i32();
    if (m_version >= 2) n.states = m_in.i32();
    if (m_version >= 3) n.rulesA = m_in.i32();
    if (m_version >= 4) n.rulesB = m_in.i32();

    if (m_version >= 5) {
        PrintSettings& p = m_grid.printSettings();
        m_in.text(kTitleField, p.title);
        m_in.text(kFaceField, p.titleFace);
        p.titleSize = m_in.i32();
        p.titleBold = m_in.i32();
        p.titleAlignment = m_in.i32();
        for (std::int32_t& margin : p.margins) margin = m_in.i32();
    }

    if (m_rows < 0) return fail(std::string(tabletext::kDamaged) + tabletext::kNegativeRows);
    if (m_columns < 0) return fail(std::string(tabletext::kDamaged) + tabletext::kNegativeColumns);
    if (fixedRows < 0 || fixedColumns < 0)
        return fail(std::string(tabletext::kDamaged) + tabletext::kNegativeFixed);

    m_grid.settings() = s;
    m_grid.setFixedRows(fixedRows);
    m_grid.setFixedColumns(fixedColumns);
    m_grid.setDefaultRowHeight(defaultRowHeight);
    m_grid.setDefaultColumnWidth(defaultColumnWidth);
    return true;
}

bool Parser::readSizes() {
    const auto rows = static_cast<std::size_t>(m_rows);
    const auto columns = static_cast<std::size_t>(m_columns);
    if (!need(rows * 4, tabletext::kRowHeightsPart) ||
        !need(rows * 4 + columns * 4, tabletext::kColumnWidthsPart))
        return false;
    if (static_cast<std::int64_t>(m_rows) * m_columns > kMaximumCells)
        return fail(tabletext::kTooLarge + std::to_string(m_rows) + " × " + std::to_string(m_columns));

    // Loading follows the grid's own size rule: nothing thinner than the
    // minimum, so rows and columns saved hidden come back visible.
    std::vector<int> heights(rows);
    std::vector<int> widths(columns);
    for (int& height : heights) height = m_in.i32();
    for (int& width : widths) width = m_in.i32();
    m_grid.setShapeChecked(std::move(heights), std::move(widths));
    return true;
}

bool Parser::readEditors() {
    if (!checkCount(m_counts.editors, kEditorSize, tabletext::kEditorsPart)) return false;
    for (std::int32_t i = 0; i < m_counts.editors; ++i) {
        if (!need(kEditorSize, tabletext::kEditorsPart)) return false;
        ColumnEditor e;
        e.column = m_in.i32();
        e.kind = m_in.i32();
        e.textA = std::string(m_in.field(kEditorTextA));
        e.textB = std::string(m_in.field(kEditorTextB));
        e.valueC = m_in.i32();
        e.valueD = m_in.i32();
        const std::int32_t items = m_in.i32();
        if (!checkCount(items, kEditorItem, tabletext::kEditorItemsPart)) return false;
        e.items.reserve(static_cast<std::size_t>(items));
        for (std::int32_t k = 0; k < items; ++k) e.items.emplace_back(m_in.field(kEditorItem));
        m_grid.columnEditors().push_back(std::move(e));
    }
    return true;
}

bool Parser::readMerges() {
    if (!checkCount(m_counts.merges, kMergeSize, tabletext::kMergesPart)) return false;
    auto& merges = m_grid.mergesRef();
    merges.reserve(static_cast<std::size_t>(m_counts.merges));
    for (std::int32_t i = 0; i < m_counts.merges; ++i) {
        MergeRange m;
        m.masterRow = m_in.i32();
        m.masterColumn = m_in.i32();
        m.top = m_in.i32();
        m.left = m_in.i32();
        m.bottom = m_in.i32();
        m.right = m_in.i32();
        const bool inside = m_grid.isValid(m.top, m.left) && m_grid.isValid(m.bottom, m.right) &&
                            m.top <= m.bottom && m.left <= m.right && m.contains(m.masterRow, m.masterColumn);
        if (!inside)
            return fail(std::string(tabletext::kDamaged) + tabletext::kMergeOutside + " (" +
                        std::to_string(i) + ")");
        merges.push_back(m);
    }
    return true;
}

bool Parser::readCells() {
    // The smallest record: row, column, and in version 6 a length and a
    // one-byte text, then the check state and picture size.
    const std::size_t textSize = m_version >= 6 ? 4 + 1 : kOldTextField;
    const std::size_t minimum = 8 + textSize + 8;
    if (!checkCount(m_counts.cells, minimum, tabletext::kCellsPart)) return false;
    m_cellList = {m_in.position(), m_counts.cells};
    // The rows whose texts are taken, when not all of them: their records'
    // places are noted here, so that only those are read again.
    for (const int row : m_content.textRows) {
        const std::int32_t absolute = row < 0 ? m_rows + row : row;
        if (absolute >= 0 && absolute < m_rows) {
            if (m_wantedRows.empty()) m_wantedRows.resize(static_cast<std::size_t>(m_rows));
            m_wantedRows[static_cast<std::size_t>(absolute)] = 1;
            // Room for a record per cell of the row, taken once.
            m_wantedCells.reserve(m_wantedCells.capacity() + static_cast<std::size_t>(m_columns));
        }
    }
    const bool everyRow = m_content.textRows.empty();
    const auto rows = static_cast<std::uint32_t>(m_rows);
    const auto columns = static_cast<std::uint32_t>(m_columns);
    const bool counted = m_version >= 6;
    // The records are walked with a cursor of this loop's own, which the
    // compiler keeps in a register; the reader catches up at the end, or at
    // a fault, whose message counts the bytes left from there.
    const char* const bytes = m_bytes.data();
    const std::size_t size = m_bytes.size();
    std::size_t pos = m_in.position();
    const auto catchUp = [this, &pos] { m_in.skip(pos - m_in.position()); };
    const unsigned char* const wanted = everyRow || m_wantedRows.empty() ? nullptr : m_wantedRows.data();
    std::int32_t i = 0;
    // Records of a counted text as a good file has them, each taken with a
    // few comparisons; the loop after this one goes on from the first record
    // that is not (or from the first of all in an older file) and tells its
    // fault exactly.
    if (counted) {
        for (; i < m_counts.cells; ++i) {
            if (size - pos < 12) break;
            const std::uint32_t row = LoadU32(bytes + pos);
            const std::uint32_t column = LoadU32(bytes + pos + 4);
            const auto stored = static_cast<std::int32_t>(LoadU32(bytes + pos + 8));
            if ((row >= rows) | (column >= columns) | (stored <= 0)) break;
            // The text, the check state and the picture's size.
            const std::size_t fixed = static_cast<std::size_t>(stored) + 8;
            if (size - pos - 12 < fixed) break;
            const auto pictureSize = static_cast<std::int32_t>(LoadU32(bytes + pos + 12 + fixed - 4));
            if (pictureSize < 0 || size - pos - 12 - fixed < static_cast<std::size_t>(pictureSize)) break;
            if (wanted != nullptr && wanted[row] != 0) m_wantedCells.push_back(pos);
            pos += 12 + fixed + static_cast<std::size_t>(pictureSize);
        }
    }
    for (; i < m_counts.cells; ++i) {
        if (size - pos < 12) {
            catchUp();
            return need(12, tabletext::kCellsPart);
        }
        const std::size_t start = pos;
        const std::uint32_t row = LoadU32(bytes + pos);
        const std::uint32_t column = LoadU32(bytes + pos + 4);
        pos += 8;
        // Negative values wrap above every count.
        if (row >= rows || column >= columns)
            return checkCell(static_cast<std::int32_t>(row), static_cast<std::int32_t>(column),
                             tabletext::kCellPart, i);
        if (wanted != nullptr && wanted[row] != 0) m_wantedCells.push_back(start);
        std::size_t length = kOldTextField;
        if (counted) {
            const auto stored = static_cast<std::int32_t>(LoadU32(bytes + pos));
            pos += 4;
            // The length counts the terminating zero, so even an empty text has 1.
            if (stored <= 0)
                return fail(std::string(tabletext::kDamaged) + tabletext::kBadTextLength + " (" +
                            std::to_string(i) + ": " + std::to_string(stored) + ")");
            length = static_cast<std::size_t>(stored);
        }
        if (size - pos < length + 8) {
            catchUp();
            return need(length + 8, tabletext::kCellsPart);
        }
        pos += length + 4;
        const auto pictureSize = static_cast<std::int32_t>(LoadU32(bytes + pos));
        pos += 4;
        if (pictureSize < 0)
            return fail(std::string(tabletext::kDamaged) + tabletext::kNegativePicture + " (" +
                        std::to_string(i) + ")");
        if (size - pos < static_cast<std::size_t>(pictureSize)) {
            catchUp();
            return need(static_cast<std::size_t>(pictureSize), tabletext::kCellsPart);
        }
        pos += static_cast<std::size_t>(pictureSize);
    }
    catchUp();
    return true;
}

bool Parser::checkList(std::int32_t count, std::size_t recordSize, const char* what) {
    if (!checkCount(count, recordSize, what)) return false;
    // Every record's cell, read where it stands: a list holds a record for
    // nearly every cell, and most of a load is checking them.
    const auto rows = static_cast<std::uint32_t>(m_rows);
    const auto columns = static_cast<std::uint32_t>(m_columns);
    const char* record = m_bytes.data() + m_in.position();
    for (std::int32_t i = 0; i < count; ++i, record += recordSize) {
        const std::uint32_t row = LoadU32(record);
        const std::uint32_t column = LoadU32(record + 4);
        // Negative values wrap above every count.
        if (row >= rows || column >= columns)
            return checkCell(static_cast<std::int32_t>(row), static_cast<std::int32_t>(column), what, i);
    }
    m_in.skip(static_cast<std::size_t>(count) * recordSize);
    return true;
}

// The attribute lists in file order: how many records each holds, of what
// size, and the name a fault in it is told by.
std::array<Parser::AttributeList, 8> Parser::attributeLists() const {
    const Counts& n = m_counts;
    const std::size_t v = kValueRecordSize;
    return {{{n.fonts, kFontRecordSize, tabletext::kFontPart},
             {n.backgrounds, v, tabletext::kBackgroundPart},
             {n.textColors, v, tabletext::kTextColorPart},
             {n.formats, v, tabletext::kFormatPart},
             {n.attributeA, v, tabletext::kAttributeAPart},
             {n.margins, v, tabletext::kMarginPart},
             {n.flagB, v, tabletext::kFlagBPart},
             {n.states, v, tabletext::kStatePart}}};
}

bool Parser::readAllRules() {
    return readRules(m_counts.rulesA, m_grid.rulesA(), tabletext::kRulesAPart) &&
           readRules(m_counts.rulesB, m_grid.rulesB(), tabletext::kRulesBPart);
}

// The attribute lists, and the rules after them.
bool Parser::readAttributes() {
    m_attributesStart = m_in.position();
    // Lists that are not applied are checked here, record by record.
    if (!m_content.look) return checkAttributes();
    // Lists that are applied have each record checked as it is applied (so
    // that their megabytes are read once): here only their room.
    const auto lists = attributeLists();
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const std::size_t room = static_cast<std::size_t>(lists[k].count) * lists[k].size;
        if (lists[k].count < 0 || m_in.left() < room) return failAsChecked();
        m_attributeLists[k] = {m_in.position(), lists[k].count};
        m_in.skip(room);
    }
    return readAllRules() || failAsChecked();
}

// Every attribute record checked in file order, then the rules: what a load
// that applies nothing of them checks, and the order its faults are told in.
bool Parser::checkAttributes() {
    const auto lists = attributeLists();
    for (std::size_t k = 0; k < lists.size(); ++k) {
        m_attributeLists[k] = {m_in.position(), lists[k].count};
        if (!checkList(lists[k].count, lists[k].size, lists[k].what)) return false;
    }
    return readAllRules();
}

// A fault found while the lists were applied is told as the check of every
// record tells it, which finds the first fault in file order: a whole load
// and a load of some texts refuse a file for the same reason. The grid being
// filled is thrown away with the fault.
bool Parser::failAsChecked() {
    m_in = ByteReader(m_bytes);
    m_in.skip(m_attributesStart);
    m_grid.rulesA().clear();
    m_grid.rulesB().clear();
    // The check finds every fault the records' application finds; should it
    // not, the file is still refused.
    if (checkAttributes()) return fail(std::string(tabletext::kDamaged) + tabletext::kRecordOutside);
    return false;
}

bool Parser::applyRecords() {
    // Every list sets its own part of a cell, so only the order within a list
    // matters (a later record for the same cell wins). The lists are applied
    // together a band of rows at a time, each list paused at its first record
    // beyond the band: the cells of a band are written while they are in the
    // cache, instead of once per list over the whole grid.
    constexpr std::uint32_t kBand = 128;
    struct Cursor {
        ByteReader in{std::string_view()};
        std::int32_t left = 0;
        // The next record's row; a negative one reads as beyond every band.
        std::uint32_t nextRow() const { return static_cast<std::uint32_t>(in.peekI32()); }
    };
    // The cell records were checked whole by readCells().
    Cursor cells{ByteReader(m_bytes.substr(m_cellList.start)), m_cellList.count};
    const auto applyCell = [this](ByteReader& in) {
        const std::int32_t row = in.i32();
        const std::int32_t column = in.i32();
        Cell& cell = m_grid.fillCell(row, column);
        const std::size_t length = m_version >= 6 ? static_cast<std::size_t>(in.i32()) : kOldTextField;
        in.text(length, cell.text);
        cell.checkState = in.i32();
        const auto pictureSize = static_cast<std::size_t>(in.i32());
        if (pictureSize > 0 || !cell.picture.empty()) cell.picture.assign(in.take(pictureSize));
    };
    if (!m_content.textRows.empty()) {
        // Some rows' texts: their records, in file order.
        for (const std::size_t start : m_wantedCells) {
            ByteReader in(m_bytes.substr(start));
            applyCell(in);
        }
        cells.left = 0;
    }
    // The attribute lists a load without the look neither applies nor needs.
    std::array<Cursor, 8> attributes{};
    const std::size_t lists = m_content.look ? attributes.size() : 0;
    for (std::size_t k = 0; k < lists; ++k)
        attributes[k] = {ByteReader(m_bytes.substr(m_attributeLists[k].start)), m_attributeLists[k].count};

    // Each attribute record is checked as it is applied: its row by the band
    // it falls in (a row outside the grid falls in none and is left over),
    // its column here.
    const auto columns = static_cast<std::uint32_t>(m_columns);
    bool outside = false;
    const auto drain = [&](Cursor& list, std::uint32_t end, auto&& apply) {
        ByteReader& r = list.in;
        while (list.left > 0 && list.nextRow() < end) {
            const std::int32_t row = r.i32();
            const std::int32_t column = r.i32();
            if (static_cast<std::uint32_t>(column) >= columns) {
                outside = true;
                return;
            }
            --list.left;
            apply(r, m_grid.fillCell(row, column));
        }
    };
    const auto rows = static_cast<std::uint32_t>(m_rows);
    std::uint32_t end = 0;
    do {
        end = std::min(end + kBand, rows);
        while (cells.left > 0 && cells.nextRow() < end) {
            --cells.left;
            applyCell(cells.in);
        }
        if (lists > 0) {
            auto& [fonts, backgrounds, textColors, formats, attributeA, margins, flagB, states] = attributes;
            drain(fonts, end, [this](ByteReader& r, Cell& c) { m_fonts.read(r, c.font); });
            drain(backgrounds, end, [](ByteReader& r, Cell& c) { c.background = r.u32(); });
            drain(textColors, end, [](ByteReader& r, Cell& c) { c.textColor = r.u32(); });
            drain(formats, end, [](ByteReader& r, Cell& c) { c.format = r.u32(); });
            drain(attributeA, end, [](ByteReader& r, Cell& c) { c.attributeA = r.i32(); });
            drain(margins, end, [](ByteReader& r, Cell& c) { c.margin = r.i32(); });
            drain(flagB, end, [](ByteReader& r, Cell& c) { c.flagB = r.i32(); });
            drain(states, end, [](ByteReader& r, Cell& c) { c.state = r.u32(); });
            if (outside) return failAsChecked();
        }
    } while (end < rows);
    for (std::size_t k = 0; k < lists; ++k)
        if (attributes[k].left > 0) return failAsChecked();
    return true;
}

bool Parser::readRules(std::int32_t count, std::vector<RuleRecord>& rules, const char* what) {
    if (!checkCount(count, kRuleSize, what)) return false;
    rules.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        RuleRecord rule;
        for (std::int32_t& value : rule) value = m_in.i32();
        rules.push_back(rule);
    }
    return true;
}

void SetReason(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
}

// A file as the pieces it is made of, in file order: what comes before the
// record lists, the lists, and the rules after them. A save writes the pieces
// one after the other; nothing is copied into one buffer first.
struct EncodedFile {
    ByteWriter head;
    std::array<RecordList, 9> lists;
    ByteWriter tail;

    std::size_t size() const {
        std::size_t total = head.size() + tail.size();
        for (const RecordList& list : lists) total += list.records.size();
        return total;
    }
    // A nearly empty grid makes a file shorter than any reader accepts; the
    // zeros after the last list are never read.
    std::size_t padding() const { return size() < kMinimumFileSize ? kMinimumFileSize - size() : 0; }
};

void EncodePieces(const Grid& grid, EncodedFile& file) {
    const int rows = grid.rowCount();
    const int columns = grid.columnCount();

    const GridSettings& s = grid.settings();
    const LogFont& defaultFont = grid.defaultFont();
    auto& [cells, fonts, backgrounds, textColors, formats, attributeA, margins, flagB, states] = file.lists;
    // Room for the records the written cells can make, so that the lists
    // are not copied as they grow (untouched room costs no memory).
    const std::size_t written = grid.writtenCells();
    fonts.records.reserve(written * kFontRecordSize);
    for (RecordList* list : {&backgrounds, &textColors, &formats})
        list->records.reserve(written * kValueRecordSize);
    cells.records.reserve(written * 24);
    LastConversion face(&FaceField);
    SharedFont lastFont;
    bool lastFontKnown = false;
    bool lastFontDiffers = false;
    std::array<char, kFontRecordSize - 8> lastFontRecord{};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Cell& cell = grid.cell(r, c);
            const std::string_view text = UpToZero(cell.text);
            if (!text.empty() || cell.checkState != 0 || !cell.picture.empty()) {
                // Most texts are numbers: ASCII is the same bytes in GBK.
                std::string converted;
                const std::string_view gbk = IsAscii(text) ? text : (converted = ToGbk(text));
                // length (with the zero), text, zero, check state, picture size, picture
                char* p = cells.add(r, c, 4 + gbk.size() + 1 + 8 + cell.picture.size());
                StoreU32(p, static_cast<std::uint32_t>(gbk.size() + 1));
                p += 4;
                if (!gbk.empty()) std::memcpy(p, gbk.data(), gbk.size());
                p += gbk.size();
                *p++ = '\0';
                StoreU32(p, static_cast<std::uint32_t>(cell.checkState));
                StoreU32(p + 4, static_cast<std::uint32_t>(cell.picture.size()));
                if (!cell.picture.empty())
                    std::memcpy(p + 8, cell.picture.view().data(), cell.picture.size());
            }
            // Neighbouring cells nearly always share a font: whether it
            // differs from the default, and its record, are made once and
            // hold while the font does not change.
            if (!lastFontKnown || !cell.font.sharesWith(lastFont)) {
                if (!lastFontKnown || !(cell.font == lastFont)) {
                    lastFontDiffers = !cell.font->sameLook(defaultFont);
                    if (lastFontDiffers) {
                        ByteWriter record;
                        WriteLogFont(record, *cell.font, face);
                        std::memcpy(lastFontRecord.data(), record.view().data(), lastFontRecord.size());
                    }
                }
                lastFont = cell.font;
                lastFontKnown = true;
            }
            if (lastFontDiffers)
                std::memcpy(fonts.add(r, c, lastFontRecord.size()), lastFontRecord.data(),
                            lastFontRecord.size());
            if (cell.background != kDefaultColor && cell.background != s.defaultBackground)
                backgrounds.addValue(r, c, cell.background);
            if (cell.textColor != kDefaultColor && cell.textColor != s.defaultTextColor)
                textColors.addValue(r, c, cell.textColor);
            if (cell.format != fmt::Default) formats.addValue(r, c, cell.format);
            if (cell.attributeA != 0) attributeA.addValue(r, c, static_cast<std::uint32_t>(cell.attributeA));
            if (cell.margin != kDefaultMargin)
                margins.addValue(r, c, static_cast<std::uint32_t>(cell.margin));
            if (cell.flagB != 0) flagB.addValue(r, c, std::uint32_t{1});
            // Where the cursor and the selection stand belongs to the screen,
            // not to the document: a saved file has neither.
            const std::uint32_t cellState = cell.state & ~(state::Current | state::Selected);
            if (cellState != 0) states.addValue(r, c, cellState);
        }
    }

    // Editors are carried as they were read, also those of columns the grid
    // does not have: the program never makes one, and a file must not lose them.
    std::vector<const ColumnEditor*> editors;
    for (const ColumnEditor& e : grid.columnEditors()) editors.push_back(&e);

    std::size_t size = kHeaderSize + SettingsBlockSize(kVersion) +
                       4 * (static_cast<std::size_t>(rows) + columns) + kMergeSize * grid.merges().size();
    for (const ColumnEditor* e : editors) size += kEditorSize + kEditorItem * e->items.size();

    ByteWriter& w = file.head;
    w.reserve(size);
    w.bytes(kMagic);
    w.i32(kVersion);
    w.i32(0);  // two reserved 16-bit fields

    w.i32(rows);
    w.i32(columns);
    w.i32(grid.fixedRows());
    w.i32(grid.fixedColumns());
    w.i32(grid.defaultRowHeight());
    w.i32(grid.defaultColumnWidth());
    w.u32(s.gridLineColor);
    w.u32(s.defaultBackground);
    w.u32(s.defaultTextColor);
    w.u32(s.frameColor);
    w.i32(s.gridLineMode);
    w.i32(s.rowResizing);
    w.i32(s.columnResizing);
    w.i32(s.editing);
    w.i32(s.printerDialog);
    w.i32(s.selection);
    w.i32(s.printPreview);
    w.i32(s.alternateShading);
    w.i32(s.alternateDirection);
    w.u32(s.alternateColor1);
    w.u32(s.alternateColor2);
    w.i32(static_cast<std::int32_t>(editors.size()));
    w.i32(static_cast<std::int32_t>(grid.merges().size()));
    for (const RecordList& list : file.lists) w.i32(list.count);
    w.i32(static_cast<std::int32_t>(grid.rulesA().size()));
    w.i32(static_cast<std::int32_t>(grid.rulesB().size()));
    const PrintSettings& p = grid.printSettings();
    w.textField(p.title, kTitleField);
    w.textField(p.titleFace, kFaceField);
    w.i32(p.titleSize);
    w.i32(p.titleBold);
    w.i32(p.titleAlignment);
    for (std::int32_t margin : p.margins) w.i32(margin);

    for (int r = 0; r < rows; ++r) w.i32(grid.rowHeight(r));
    for (int c = 0; c < columns; ++c) w.i32(grid.columnWidth(c));

    for (const ColumnEditor* e : editors) {
        w.i32(e->column);
        w.i32(e->kind);
        w.field(e->textA, kEditorTextA);
        w.field(e->textB, kEditorTextB);
        w.i32(e->valueC);
        w.i32(e->valueD);
        w.i32(static_cast<std::int32_t>(e->items.size()));
        for (const std::string& item : e->items) w.field(item, kEditorItem);
    }
    for (const MergeRange& m : grid.merges()) {
        for (std::int32_t value : {m.masterRow, m.masterColumn, m.top, m.left, m.bottom, m.right})
            w.i32(value);
    }
    for (const auto* rules : {&grid.rulesA(), &grid.rulesB()})
        for (const RuleRecord& rule : *rules)
            for (std::int32_t value : rule) file.tail.i32(value);
}

}  // namespace

std::string Encode(const Grid& grid) {
    EncodedFile file;
    EncodePieces(grid, file);
    std::string bytes;
    bytes.reserve(file.size() + file.padding());
    bytes += file.head.view();
    for (const RecordList& list : file.lists) bytes += list.records.view();
    bytes += file.tail.view();
    bytes.append(file.padding(), '\0');
    return bytes;
}

bool Decode(std::string_view bytes, Grid& grid, std::string* reason) {
    return Decode(bytes, grid, Content{}, reason);
}

bool Decode(std::string_view bytes, Grid& grid, const Content& content, std::string* reason) {
    // The file is read into a fresh grid, which replaces the target's content
    // only when the whole file was good: a failed load changes nothing.
    Grid parsed;
    parsed.setDefaultFont(grid.defaultFont());
    // Files before version 5 carry no print settings: the grid keeps its own.
    parsed.printSettings() = grid.printSettings();
    Parser parser(bytes, parsed, content);
    if (!parser.run(bytes.size())) {
        SetReason(reason, parser.error());
        return false;
    }
    grid.assignContent(std::move(parsed));
    return true;
}

bool Save(const Grid& grid, const std::string& path, std::string* reason) {
    EncodedFile file;
    EncodePieces(grid, file);
    const auto& l = file.lists;
    const std::string zeros(file.padding(), '\0');
    return WriteFileAtomically(
        path,
        {file.head.view(), l[0].records.view(), l[1].records.view(), l[2].records.view(), l[3].records.view(),
         l[4].records.view(), l[5].records.view(), l[6].records.view(), l[7].records.view(),
         l[8].records.view(), file.tail.view(), zeros},
        reason);
}

bool Load(Grid& grid, const std::string& path, std::string* reason) {
    FileBytes bytes;
    return ReadFileBytes(path, kMaximumFileSize, bytes, reason) && Decode(bytes.view(), grid, reason);
}

bool LoadTexts(Grid& grid, const std::string& path, std::vector<int> rows, std::string* reason) {
    return TextsReader(std::move(rows)).load(grid, path, reason);
}

TextsReader::TextsReader(std::vector<int> rows) : m_content{.look = false, .textRows = std::move(rows)} {}

bool TextsReader::load(Grid& grid, const std::string& path, std::string* reason) {
    return ReadFileBytes(path, kMaximumFileSize, m_bytes, reason) &&
           Decode(m_bytes.view(), grid, m_content, reason);
}

}  // namespace csb::TableFile
