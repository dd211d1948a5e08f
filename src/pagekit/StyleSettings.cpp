/*
 * Reads a list's font size, font face and row height from the settings file and applies them to
 * ranges of a grid. Stored texts become numbers through TruncatedNumber, and an empty value falls
 * back to a default, or for the row height to no value at all. ReadStoredStyle gets all three keys
 * from one reading of the file. The StoredStyle it returns is then passed to ApplyStyleFont,
 * StyleFontWriter or ApplyStyleRowHeight, so a page can style many ranges without reading the file
 * again.
 */
#include "pagekit/StyleSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/Numbers.h"
#include "grid/Grid.h"
#include "pagekit/SettingsStore.h"
#include "pagekit/texts.h"

namespace csb {

// A parsed 14.9 gives 14, -3.7 gives -3 and 99999 is clamped to 32767.
int TruncatedNumber(std::string_view text) {
    const double value = std::trunc(ToNumber(text));
    // A NaN passes through std::clamp unchanged, and converting it to int is undefined, so values
    // that are not finite are turned into 0 here first.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp<double>(value, -kLargestPixels, kLargestPixels));
}

namespace {

// Only an empty text means the default: a stored "0" gives 0.
int FontSizeOf(const std::string& stored) {
    return stored.empty() ? text::kDefaultFontSize : TruncatedNumber(stored);
}

std::string FontFaceOf(std::string stored) {
    return stored.empty() ? std::string(text::kDefaultFace) : stored;
}

std::optional<int> RowHeightOf(const std::string& stored) {
    if (stored.empty()) return std::nullopt;
    return TruncatedNumber(stored);
}

}  // namespace

int StoredFontSize(const SettingsStore& settings, std::string_view key) {
    return FontSizeOf(settings.read(key));
}

std::string StoredFontFace(const SettingsStore& settings, std::string_view key) {
    return FontFaceOf(settings.read(key));
}

std::optional<int> StoredRowHeight(const SettingsStore& settings, std::string_view key) {
    return RowHeightOf(settings.read(key));
}

StoredStyle ReadStoredStyle(const SettingsStore& settings, std::string_view sizeKey, std::string_view faceKey,
                            std::string_view rowHeightKey) {
    // One reading of the file for the three keys: a recalculation asks for
    // them at every Enter.
    std::vector<std::string> stored = settings.read({sizeKey, faceKey, rowHeightKey});
    // The indices follow the order of the keys asked for: size, face, row height.
    return {FontSizeOf(stored[0]), FontFaceOf(std::move(stored[1])), RowHeightOf(stored[2])};
}

void ApplyStyleFont(Grid& grid, int r1, int c1, int r2, int c2, const StoredStyle& style) {
    // Built once, so every cell of the range gets the same restyle; the cell callback's int
    // argument is ignored.
    StyleFontWriter write(style);
    grid.updateCells(r1, c1, r2, c2, [&write](Cell& cell, int) { write(cell); });
}

// What setFontSize, setFontName, setFontBold and setCentered each write.
StyleFontWriter::StyleFontWriter(const StoredStyle& style)
    : m_font([height = -style.fontSize, face = style.face](LogFont& font) {
          // The size is stored negated: a size of 14 becomes a height of -14.
          font.height = height;
          font.faceName = face;
          font.weight = 700;
      }) {}

void ApplyStyleRowHeight(Grid& grid, int r1, int r2, const StoredStyle& style) {
    if (!style.rowHeight) return;
    // A range running past the grid is cut at the last row. With 10 rows, r1 = 0 and r2 = 50, r2
    // becomes 9 and the whole grid is set in one call.
    r2 = std::min(r2, grid.rowCount() - 1);
    if (r1 <= 0 && r2 == grid.rowCount() - 1) {
        grid.setAllRowHeights(*style.rowHeight);
        return;
    }
    // A negative r1 starts at row 0.
    for (int row = std::max(r1, 0); row <= r2; ++row) grid.setRowHeightChecked(row, *style.rowHeight);
}

void ApplyStoredRowHeight(Grid& grid, const SettingsStore& settings, std::string_view key) {
    // An empty setting leaves every row as it is.
    if (const auto height = StoredRowHeight(settings, key)) grid.setAllRowHeights(*height);
}

}  // namespace csb
