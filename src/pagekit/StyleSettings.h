#pragma once

// How the list styles read their font and row height from the settings file.
// Sizes and heights are stored as the clerk typed them, so they are read with
// ToNumber and truncated toward zero; an empty size means 14, an empty face
// "黑体", an empty row height "leave the rows as they are".

#include <optional>
#include <string>
#include <string_view>

#include "grid/Cell.h"

namespace csb {

class Grid;
class SettingsStore;

// ToNumber of the text, truncated toward zero (a value that is not finite
// gives 0) and kept within -kLargestPixels to kLargestPixels.
int TruncatedNumber(std::string_view text);

// Font sizes and row heights are pixels: far more than any screen shows, yet
// small enough that the rows of any list a clerk keeps add up without
// overflowing, and that a size can be negated (a font's height holds it so).
inline constexpr int kLargestPixels = 32767;

int StoredFontSize(const SettingsStore& settings, std::string_view key);
std::string StoredFontFace(const SettingsStore& settings, std::string_view key);
std::optional<int> StoredRowHeight(const SettingsStore& settings, std::string_view key);

// What a list's style takes from the settings, read once: a page that styles
// only the rows that changed compares it with what it applied last.
struct StoredStyle {
    int fontSize = 0;
    std::string face;
    std::optional<int> rowHeight;
    bool operator==(const StoredStyle&) const = default;
};
StoredStyle ReadStoredStyle(const SettingsStore& settings, std::string_view sizeKey, std::string_view faceKey,
                            std::string_view rowHeightKey);
// Font size, font face, bold and centred over a range (the part every list
// style shares), and the row height of rows r1 to r2, from a style read
// before.
void ApplyStyleFont(Grid& grid, int r1, int c1, int r2, int c2, const StoredStyle& style);
void ApplyStyleRowHeight(Grid& grid, int r1, int r2, const StoredStyle& style);
// The same font and centring cell by cell, for a page that sets more in the
// same pass; the cells of one pass share the styled font.
class StyleFontWriter {
public:
    explicit StyleFontWriter(const StoredStyle& style);
    void operator()(Cell& cell) {
        m_font(cell.font);
        cell.format = fmt::Centered;
    }

private:
    FontRestyle m_font;
};

// Every row's height from the setting, when it is not empty.
void ApplyStoredRowHeight(Grid& grid, const SettingsStore& settings, std::string_view key);

}  // namespace csb
