#pragma once

// What the three pages' "打印" commands share: the list dressed for paper
// (two signature rows, fonts from the settings, a title), the print preview,
// and the list given back with exactly the rows, merges and texts it had,
// however the preview ended.

#include <string>

#include "pagekit/PageServices.h"

namespace csb {

// How one page dresses its grid; a column of -1 means the grid's last column.
struct PrintDress {
    const char* unitPrefix;   // written before the company box's text
    int lastMergedColumn;     // the signature rows merge columns 0 to this
    int lastAlignedColumn;    // ... and are left-aligned from 0 to this
    int redColumn;            // drawn red in every row; -1 for none
    bool fontsOnWholeGrid;    // else on the signature rows only
    const char* fontSizeKey;  // settings keys of the page's font
    const char* fontFaceKey;
    const char* rowHeightKey;  // nullptr: the row heights stay
};

// Dresses `grid`, sets the print title (size 30, bold, centred, in the
// page's face), shows the preview and removes the signature rows again,
// also when the preview throws.
void PrintWithSignatures(PageServices& services, Grid& grid, const PrintDress& dress,
                         const std::string& title);

}  // namespace csb
