#pragma once

// Opening and saving calculation files (.Kv), shared by the log page and the
// sawn page: a saved list carries the company and the customer in two extra
// rows of height 0 at its end, which opening takes out again.

#include <functional>
#include <string>

#include "pagekit/PageServices.h"

namespace csb {

// What differs between the log page's files and the sawn page's.
struct CalculationFileKind {
    TableKind kind;         // what the page keeps in its files
    const char* openTitle;  // the dialogs' titles
    const char* saveTitle;
    const char* otherKindText;  // followed by the file's path when a file of another kind is chosen
};

// Moves the current cell of InputGrid, LogGrid and SawnGrid out of the grid,
// ending any edit (the typed text stays); nothing is recalculated.
void ClearCurrentCells(PageServices& services);

// The folder of a chosen file (UTF-8), where the page's next dialog starts.
std::string FolderOf(const std::string& path);

// Asks for a file (the dialog starting in `folder`, which then becomes the
// chosen file's folder) and loads it into `grid`; the last row gives the
// customer box's text, the row before it the company box's, both rows are
// removed and the last column is hidden. A file that cannot be loaded, or
// that is a document of another kind (a sawn sheet on the log page, a
// report), is named in a message and changes nothing: not the list, not the
// boxes. Returns true when a file was opened.
bool OpenCalculationFile(PageServices& services, Grid& grid, EditBox& customerBox,
                         const CalculationFileKind& kind, std::string& folder);

// Asks for a file name (proposing the customer box's text, starting in
// `folder`) and saves `grid` with the company and customer rows appended;
// `prepare`, when given, may first write what only the file keeps into the
// copy that is saved. The list itself is never changed. A failed save is
// named in a message and never reported as done. Returns true when the file
// was written.
bool SaveCalculationFile(PageServices& services, const Grid& grid, EditBox& customerBox,
                         const CalculationFileKind& kind, std::string& folder,
                         const std::function<void(Grid& copy)>& prepare = {});

}  // namespace csb
