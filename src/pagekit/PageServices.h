#pragma once

// What a page's commands and handlers may reach: the grids and boxes of the
// main window, the settings, the desktop, precise mode and focus. The
// Workbench owns all of these and hands every page the same set.

#include <functional>
#include <string>

#include "grid/Grid.h"
#include "pagekit/Calendar.h"
#include "pagekit/Desktop.h"
#include "pagekit/EditBox.h"
#include "pagekit/SettingsStore.h"
#include "pagekit/TableKind.h"

namespace csb {

struct PageServices {
    SettingsStore& settings;
    Desktop& desktop;
    Grid& inputGrid;
    Grid& logGrid;
    Grid& sawnGrid;
    Grid& reportGrid;
    Grid& workGrid;
    EditBox& companyBox;
    EditBox& logCustomerBox;
    EditBox& sawnCustomerBox;
    // The pressed state of "精确计算", read at the moment of use.
    std::function<bool()> precise;
    // Gives a grid the keyboard focus (and raises its got-focus event).
    std::function<void(Grid&)> focus;
    // The folder of the running program (UTF-8), where the help document is
    // written; empty when unknown.
    std::string programDir{};
    // What kind of document a loaded table is; each page knows only its own
    // layout, so the Workbench, which sees all three, answers.
    std::function<TableKind(const Grid&)> kindOf{};
    // This month, read at the moment of use (tests fix it).
    std::function<YearMonth()> thisMonth = CurrentMonth;
};

}  // namespace csb
