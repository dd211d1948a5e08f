#pragma once

// The column widths a list remembers in the settings file, under keys made
// of a prefix and the column number ("原木表格列宽0" ...). The widths of a list
// are applied only when its key for column 0 is not empty; 0 hides a column.

#include <string_view>

namespace csb {

class Grid;
class SettingsStore;

void ApplyStoredWidths(Grid& grid, const SettingsStore& settings, std::string_view keyPrefix, int columns);

// Writes the widths of columns 0 to columns - 1 under their keys, each as the
// decimal text of the width. Columns the grid does not have are left out.
void StoreWidths(const Grid& grid, SettingsStore& settings, std::string_view keyPrefix, int columns);

// After the user has dragged a column border: columns 0 to collapsed - 1 that
// are now narrower than 10 pixels collapse to 0 (a column dragged almost shut
// disappears), then the widths of columns 0 to stored - 1 are written under
// their keys. Columns the grid does not have are left out.
void CollapseAndStoreWidths(Grid& grid, SettingsStore& settings, std::string_view keyPrefix, int stored,
                            int collapsed);
inline void CollapseAndStoreWidths(Grid& grid, SettingsStore& settings, std::string_view keyPrefix,
                                   int columns) {
    CollapseAndStoreWidths(grid, settings, keyPrefix, columns, columns);
}

}  // namespace csb
