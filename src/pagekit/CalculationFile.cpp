#include "pagekit/CalculationFile.h"

#include <utility>

#include "base/FileIo.h"
#include "tables/TableFile.h"

namespace csb {

namespace {

constexpr const char* kCaption = "提示：";
constexpr const char* kOpenFilter = "打开文件(*.Kv)|*.Kv";
constexpr const char* kSaveFilter = "保存文件(*.Kv)|*.Kv";
constexpr const char* kExtension = "Kv";
constexpr const char* kCannotOpen = "无法打开这个文件，列表没有改变：";
constexpr const char* kNotCalculationFile = "这个文件不是计算文件，列表没有改变：";
constexpr const char* kCannotSave = "保存失败，文件没有写入：";

}  // namespace

void ClearCurrentCells(PageServices& services) {
    for (Grid* grid : {&services.inputGrid, &services.logGrid, &services.sawnGrid})
        grid->setCurrentCell(grid->rowCount(), 0);
}

std::string FolderOf(const std::string& path) { return Utf8FromPath(PathFromUtf8(path).parent_path()); }

bool OpenCalculationFile(PageServices& services, Grid& grid, EditBox& customerBox,
                         const CalculationFileKind& kind, std::string& folder) {
    const auto path = services.desktop.openFile({kind.openTitle, kOpenFilter, kExtension, {}, folder});
    if (!path) return false;
    folder = FolderOf(*path);

    // Everything is read into a copy first: a file that cannot be used must
    // leave the list and both boxes exactly as they were.
    Grid loaded(grid);
    std::string reason;
    if (!TableFile::Load(loaded, *path, &reason)) {
        services.desktop.message(kCannotOpen + *path + "\n(" + reason + ")", kCaption);
        return false;
    }
    // Both pages write ".Kv" files: a list of the other kind would fill this
    // one with texts its rules misread.
    const TableKind found = services.kindOf ? services.kindOf(loaded) : TableKind::Unknown;
    if (found != kind.kind && found != TableKind::Unknown) {
        services.desktop.message(kind.otherKindText + *path, kCaption);
        return false;
    }
    // A calculation file ends with the company row and the customer row.
    if (loaded.rowCount() < 2 || loaded.columnCount() < 1) {
        services.desktop.message(kNotCalculationFile + *path, kCaption);
        return false;
    }
    const int customerRow = loaded.rowCount() - 1;
    std::string customer = loaded.text(customerRow, 0);
    loaded.deleteRow(customerRow);
    const int companyRow = loaded.rowCount() - 1;
    std::string company = loaded.text(companyRow, 0);
    loaded.deleteRow(companyRow);
    loaded.setColumnWidth(loaded.columnCount() - 1, 0);

    grid.assignContent(std::move(loaded));
    customerBox.setText(std::move(customer));
    services.companyBox.setText(std::move(company));
    return true;
}

bool SaveCalculationFile(PageServices& services, const Grid& grid, EditBox& customerBox,
                         const CalculationFileKind& kind, std::string& folder,
                         const std::function<void(Grid& copy)>& prepare) {
    const auto path =
        services.desktop.saveFile({kind.saveTitle, kSaveFilter, kExtension, customerBox.text(), folder});
    if (!path) return false;
    folder = FolderOf(*path);

    // The two trailing rows exist only in the file: they are added to a copy,
    // so the list on screen is the same whether or not the save succeeds.
    Grid document(grid);
    if (prepare) prepare(document);
    for (const std::string* text : {&services.companyBox.text(), &customerBox.text()}) {
        document.appendRow();
        const int row = document.rowCount() - 1;
        document.setRowHeight(row, 0);
        document.setText(row, 0, *text);
    }
    std::string reason;
    if (!TableFile::Save(document, *path, &reason)) {
        services.desktop.message(kCannotSave + *path + "\n(" + reason + ")", kCaption);
        return false;
    }
    return true;
}

}  // namespace csb
