#pragma once

// Opening and saving calculation files (.Kv), shared by the log page and the
// sawn page: a saved list carries the company and the customer in two extra
// rows of height 0 at its end, which opening takes out again.

#include <string>

#include "pagekit/PageServices.h"

namespace csb {

// Moves the current cell of InputGrid, LogGrid and SawnGrid out of the grid,
// ending any edit (the typed text stays); nothing is recalculated.
void ClearCurrentCells(PageServices& services);

// Asks for a file and loads it into `grid`; the last row gives the customer
// box's text, the row before it the company box's, both rows are removed and
// the last column is hidden. A file that cannot be loaded is named in a
// message and changes nothing: not the list, not the boxes.
// Returns true when a file was opened.
bool OpenCalculationFile(PageServices& services, Grid& grid, EditBox& customerBox,
                         const std::string& dialogTitle);

// Asks for a file name (proposing the customer box's text) and saves `grid`
// with the company and customer rows appended; the two rows are removed
// again whatever happens. A failed save is named in a message and never
// reported as done. Returns true when the file was written.
bool SaveCalculationFile(PageServices& services, Grid& grid, EditBox& customerBox,
                         const std::string& dialogTitle);

}  // namespace csb
