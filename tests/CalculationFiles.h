#pragma once

// Calculation files shaped as the log and sawn pages save them: the list or
// sheet laid out by the page's own layout code, its totals row holding the
// given texts, and the company and customer rows of height 0 at the end.

#include <array>
#include <string>

#include "grid/Grid.h"
#include "logpage/LogLayout.h"
#include "sawnpage/SawnLayout.h"

namespace csb::test {

// The five totals texts a report reads, in report order: pieces (bundles),
// volume, value, fee (freight), net value.
using TotalsTexts = std::array<std::string, 5>;

inline void AppendCompanyAndCustomer(Grid& grid, const std::string& company, const std::string& customer) {
    for (const std::string* text : {&company, &customer}) {
        grid.appendRow();
        grid.setRowHeight(grid.rowCount() - 1, 0);
        grid.setText(grid.rowCount() - 1, 0, *text);
    }
}

// A log list with one line; the totals row's cells 1 to 5 hold `totals`.
inline Grid LogListDocument(const TotalsTexts& totals, const std::string& customer = "收购柯老板原杉木",
                            const std::string& company = "duzezura") {
    Grid grid(2, kLogColumns, 1, 0, 30, 88);
    LayoutLogGrid(grid);
    grid.insertRow(1);
    const std::array<const char*, 7> line = {"4", "20", "10", "1.38", "1350", "1863", "立方/元"};
    for (int column = 0; column < static_cast<int>(line.size()); ++column)
        grid.setText(1, column, line[column]);
    for (int k = 0; k < 5; ++k) grid.setText(2, 1 + k, totals[k]);
    AppendCompanyAndCustomer(grid, company, customer);
    return grid;
}

// A sawn sheet of three empty data rows; the totals row's bundle, volume,
// value, freight and net cells (columns 1, 3, 5, 6, 7) hold `totals`.
inline Grid SawnSheetDocument(const TotalsTexts& totals, const std::string& customer = "调柯老板杉木锯材",
                              const std::string& company = "duzezura") {
    Grid grid(kSawnDesignRows, kSawnColumns, 1, 0, 30, 60);
    LayoutSawnGrid(grid);
    const int last = grid.rowCount() - 1;
    const std::array<int, 5> columns = {1, 3, 5, 6, 7};
    for (int k = 0; k < 5; ++k) grid.setText(last, columns[k], totals[k]);
    AppendCompanyAndCustomer(grid, company, customer);
    return grid;
}

}  // namespace csb::test
