/*
 * Turns a save-dialog choice into a written workbook. WorkbookFileName normalises the chosen
 * extension. ExportGridToWorkbook asks for the name, commits the cell being edited, writes the
 * grid and reports the outcome in a message.
 */
#include "pagekit/WorkbookExport.h"

#include <filesystem>
#include <system_error>

#include "base/FileIo.h"
#include "grid/Grid.h"
#include "pagekit/Desktop.h"
#include "pagekit/texts.h"
#include "tables/GridWorkbook.h"

namespace csb {

std::string WorkbookFileName(const std::string& chosen) {
    std::string extension = Utf8FromPath(PathFromUtf8(chosen).extension());
    // Lower-cased so that ".XLS" is caught too: "Data.XLS" gives ".xls" and becomes "Data.xlsx".
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (extension.empty()) return chosen + "." + text::kExportExtension;
    // Folding changes only ASCII letters, so the extension's length still matches the chosen
    // name's tail.
    if (extension == ".xls") return chosen.substr(0, chosen.size() - extension.size()) + ".xlsx";
    return chosen;
}

bool ExportGridToWorkbook(Desktop& desktop, Grid& grid) {
    FileDialogRequest request;
    request.filter = text::kExportFilter;
    request.defaultExtension = text::kExportExtension;
    std::error_code ec;
    request.folder = Utf8FromPath(std::filesystem::current_path(ec));
    const auto chosen = desktop.saveFile(request);
    // A cancel or an empty name returns before the grid's edit is touched.
    if (!chosen || chosen->empty()) return false;

    // The edit is ended before the grid is read; otherwise the typed text would be missing from
    // the workbook.
    grid.endEdit(true);
    const std::string path = WorkbookFileName(*chosen);
    std::string reason;
    if (!SaveGridAsWorkbook(grid, path, &reason)) {
        desktop.message(text::kExportFailed + path + "\n(" + reason + ")", text::kExportFailedCaption);
        return false;
    }
    desktop.message(text::kExportDone, text::kExportDoneCaption);
    return true;
}

}  // namespace csb
