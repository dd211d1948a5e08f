/*
 * Dresses a page's grid for paper, shows the print preview and restores the grid afterwards.
 * PrintWithSignatures appends a unit row and a signature row, styles them from the PrintDress and
 * the stored settings, and hands the grid to the desktop's preview. AddedRowsGuard is made first
 * and counts the rows, so every appended row is deleted on any exit, including an exception thrown
 * by the preview.
 */
#include "pagekit/PrintCommand.h"

#include "pagekit/StyleSettings.h"
#include "pagekit/texts.h"
#include "tables/PageLayout.h"

namespace csb {

namespace {

constexpr int kTitleSize = 30;
constexpr int kTitleCentred = 2;

// Takes off every row added after it was made, when it goes out of scope:
// the preview may end by an exception as well as by its buttons.
class AddedRowsGuard {
public:
    explicit AddedRowsGuard(Grid& grid) : m_grid(grid), m_rows(grid.rowCount()) {}
    ~AddedRowsGuard() {
        while (m_grid.rowCount() > m_rows) m_grid.deleteRow(m_grid.rowCount() - 1);
    }
    AddedRowsGuard(const AddedRowsGuard&) = delete;
    AddedRowsGuard& operator=(const AddedRowsGuard&) = delete;

private:
    Grid& m_grid;
    int m_rows;
};

}  // namespace

void PrintWithSignatures(PageServices& services, Grid& grid, const PrintDress& dress,
                         const std::string& title) {
    AddedRowsGuard guard(grid);
    // A negative column stands for the last one: with 8 columns, -1 becomes 7.
    auto column = [&grid](int c) { return c < 0 ? grid.columnCount() - 1 : c; };

    grid.appendRow();
    const int unitRow = grid.rowCount() - 1;
    grid.setText(unitRow, 0, dress.unitPrefix + services.companyBox.text());
    grid.appendRow();
    const int signatureRow = grid.rowCount() - 1;
    grid.setText(signatureRow, 0, text::kSignature);
    grid.merge(unitRow, 0, unitRow, column(dress.lastMergedColumn));
    grid.merge(signatureRow, 0, signatureRow, column(dress.lastMergedColumn));

    // Colours that column in every row, the two added rows included.
    if (dress.redColumn >= 0)
        grid.setTextColor(0, dress.redColumn, grid.rowCount(), dress.redColumn, Rgb(255, 0, 0));

    const int size = StoredFontSize(services.settings, dress.fontSizeKey);
    const std::string face = StoredFontFace(services.settings, dress.fontFaceKey);
    // Styling starts either at row 0 or at the unit row, which leaves only the two added rows
    // styled.
    const int firstStyled = dress.fontsOnWholeGrid ? 0 : unitRow;
    grid.setFontSize(firstStyled, 0, grid.rowCount(), grid.columnCount(), size);
    grid.setFontName(firstStyled, 0, grid.rowCount(), grid.columnCount(), face);
    grid.setFontBold(firstStyled, 0, grid.rowCount(), grid.columnCount(), true);
    if (dress.rowHeightKey != nullptr) ApplyStoredRowHeight(grid, services.settings, dress.rowHeightKey);
    grid.setAlignment(unitRow, 0, signatureRow, column(dress.lastAlignedColumn), fmt::Default);

    SetPrintTitle(grid.printSettings(), title, face, kTitleSize, true, kTitleCentred);

    PrintOptions options;
    // The footer matches the dressed rows: the same face, the same stored size and a bold weight.
    options.footerFont.faceName = face;
    options.footerFont.height = -size;
    options.footerFont.weight = 700;
    services.desktop.printPreview(grid, options);
}

}  // namespace csb
