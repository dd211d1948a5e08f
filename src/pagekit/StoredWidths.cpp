#include "pagekit/StoredWidths.h"

#include <algorithm>
#include <string>

#include "base/Numbers.h"
#include "grid/Grid.h"
#include "pagekit/SettingsStore.h"

namespace csb {

void ApplyStoredWidths(Grid& grid, const SettingsStore& settings, std::string_view keyPrefix, int columns) {
    const std::string prefix(keyPrefix);
    if (settings.read(prefix + "0").empty()) return;
    for (int column = 0; column < columns; ++column) {
        // A width edited by hand to a negative number hides the column like 0
        // instead of reaching the grid as a size it cannot have.
        const int width = ToInteger(settings.read(prefix + ToText(column)));
        grid.setColumnWidth(column, std::max(0, width));
    }
}

void CollapseAndStoreWidths(Grid& grid, SettingsStore& settings, std::string_view keyPrefix, int stored,
                            int collapsed) {
    for (int column = 0; column < std::min(collapsed, grid.columnCount()); ++column)
        if (grid.columnWidth(column) < 10) grid.setColumnWidth(column, 0);
    StoreWidths(grid, settings, keyPrefix, stored);
}

void StoreWidths(const Grid& grid, SettingsStore& settings, std::string_view keyPrefix, int columns) {
    const std::string prefix(keyPrefix);
    for (int column = 0; column < std::min(columns, grid.columnCount()); ++column)
        settings.write(prefix + ToText(column), ToText(grid.columnWidth(column)));
}

}  // namespace csb
