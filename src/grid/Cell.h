#pragma once

// One cell of a grid as a table file stores it: its text and every attribute,
// with the colour, format and state values the files use; and a merged range
// of cells.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace csb {

// Colours are 0x00BBGGRR, red in the low byte. kDefaultColor means "use the
// grid's default colour".
using Color = std::uint32_t;
inline constexpr Color kDefaultColor = 0xFF000000u;
constexpr Color Rgb(int r, int g, int b) {
    return static_cast<Color>(r & 0xFF) | (static_cast<Color>(g & 0xFF) << 8) |
           (static_cast<Color>(b & 0xFF) << 16);
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

// Text format flags, with the values of the Windows DrawText flags the table
// files store.
namespace fmt {
inline constexpr std::uint32_t Left = 0x000;
inline constexpr std::uint32_t Center = 0x001;
inline constexpr std::uint32_t Right = 0x002;
inline constexpr std::uint32_t HorizontalMask = 0x003;
inline constexpr std::uint32_t VCenter = 0x004;
inline constexpr std::uint32_t Bottom = 0x008;
inline constexpr std::uint32_t SingleLine = 0x020;
inline constexpr std::uint32_t NoPrefix = 0x800;
// Left, vertically centred, single line, no prefix processing.
inline constexpr std::uint32_t Default = 0x824;
inline constexpr std::uint32_t Centered = 0x825;
inline constexpr std::uint32_t RightAligned = 0x826;
}  // namespace fmt

// Cell state bits as stored in table files. Other bits are kept as they are.
namespace state {
inline constexpr std::uint32_t Current = 0x01;
inline constexpr std::uint32_t Selected = 0x02;
inline constexpr std::uint32_t ReadOnly = 0x08;
inline constexpr std::uint32_t Fixed = 0x10;
}  // namespace state

// A cell font with every field of the 60-byte LOGFONTA record the files
// carry, so that fonts read from a file are written back unchanged.
// `height` is the record's height: negative means a character height in
// pixels, which is what the program sets (font size 14 -> -14); 0 means the
// widget's default height.
struct LogFont {
    std::int32_t height = -12;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;  // 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 134;  // GB2312
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName = "宋体";  // UTF-8 in memory

    // The pixel size a view draws with (0 -> the default of 12).
    int pixelSize() const;
    bool bold() const { return weight >= 600; }

    // The comparison a table file uses to decide whether a cell's font is
    // "different from the default": face, height, weight and the three styles.
    bool sameLook(const LogFont& other) const;
    bool operator==(const LogFont&) const = default;
};

// A cell's font. A table holds a few different fonts over many cells, so
// cells share one record each instead of carrying 60 bytes and a face name
// apiece: copying a cell, as every write to an empty one does, copies a
// pointer. A record is never changed while it is shared; edit() gives the
// cell a record of its own first.
//
// The share count is a plain integer: a grid and every cell copied out of it
// stay on the thread that made them (the window's, or the command line's only
// one). Work on other threads never holds cells.
class SharedFont {
public:
    // The default LogFont, one record for the whole program.
    SharedFont() noexcept;
    explicit SharedFont(const LogFont& font);
    SharedFont(const SharedFont& other) noexcept : m_node(other.m_node) { ++m_node->shares; }
    SharedFont& operator=(const SharedFont& other) noexcept {
        ++other.m_node->shares;  // first: other may be this very font
        release();
        m_node = other.m_node;
        return *this;
    }
    ~SharedFont() { release(); }

    const LogFont& operator*() const { return m_node->font; }
    const LogFont* operator->() const { return &m_node->font; }
    // The record to change, copied first while other cells share it.
    LogFont& edit();
    // A record of its own holding `font`.
    void make(const LogFont& font);
    // Whether both are the very same record (not only equal ones).
    bool sharesWith(const SharedFont& other) const { return m_node == other.m_node; }

    friend bool operator==(const SharedFont& a, const SharedFont& b) {
        return a.m_node == b.m_node || a.m_node->font == b.m_node->font;
    }
    friend bool operator==(const SharedFont& a, const LogFont& b) { return a.m_node->font == b; }

private:
    struct Node {
        LogFont font;
        std::uint32_t shares;
    };
    void release() noexcept {
        if (--m_node->shares == 0) delete m_node;
    }
    Node* m_node;
};

// Gives the fonts of many cells one change, each different font changed once
// and the result shared by all cells that had it: the cells of a range mostly
// share one font. The change sets fields to values, so a font it made needs
// no change again.
class FontRestyle {
public:
    explicit FontRestyle(std::function<void(LogFont&)> change) : m_change(std::move(change)) {}
    // Inline for the cells that share the font met last, nearly all of them.
    void operator()(SharedFont& font) {
        if (m_started && font.sharesWith(m_to)) return;  // made by this change already
        if (m_started && font.sharesWith(m_from))
            font = m_to;
        else
            restyle(font);
    }

private:
    void restyle(SharedFont& font);

    std::function<void(LogFont&)> m_change;
    bool m_started = false;
    SharedFont m_from, m_to;
};

// Bytes a table file keeps with a cell (a picture this program never draws).
// Nearly every cell has none, so they live outside the cell.
class Picture {
public:
    Picture() = default;
    Picture(std::string_view bytes) { assign(bytes); }  // implicit: a picture is its bytes
    Picture(const Picture& other) { assign(other.view()); }
    Picture& operator=(const Picture& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) noexcept = default;
    Picture& operator=(std::string_view bytes) {
        assign(bytes);
        return *this;
    }

    bool empty() const { return m_bytes == nullptr; }
    std::size_t size() const { return m_bytes ? m_bytes->size() : 0; }
    std::string_view view() const { return m_bytes ? std::string_view(*m_bytes) : std::string_view(); }
    void assign(std::string_view bytes) {
        if (bytes.empty())
            m_bytes.reset();
        else
            m_bytes = std::make_unique<std::string>(bytes);
    }
    friend bool operator==(const Picture& a, const Picture& b) { return a.view() == b.view(); }

private:
    std::unique_ptr<std::string> m_bytes;  // null when there are none
};

struct Cell {
    std::string text;  // UTF-8
    SharedFont font;
    Color background = kDefaultColor;
    Color textColor = kDefaultColor;
    std::uint32_t format = fmt::Default;
    std::int32_t attributeA = 0;
    std::int32_t margin = 9;
    std::int32_t flagB = 0;
    std::uint32_t state = 0;
    std::int32_t checkState = 0;
    Picture picture;

    bool readOnly() const { return (state & state::ReadOnly) != 0; }
    bool operator==(const Cell&) const = default;
};

// A merged range; the master (normally the top-left cell) carries the text
// and the attributes of the whole range.
struct MergeRange {
    std::int32_t masterRow = 0, masterColumn = 0;
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    bool contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool operator==(const MergeRange&) const = default;
};

}  // namespace csb
