#pragma once

// The column widths a list remembers in the settings file, under keys made
// of a prefix and the column number ("原木表格列宽0" ...). The widths of a list
// are applied only when its key for column 0 is not empty; 0 hides a column.

#include <string_view>

namespace csb {

class Grid;
class SettingsStore;

void ApplyStoredWidths(Grid& grid, const SettingsStore& settings, std::string_view keyPrefix, int columns);

}  // namespace csb
