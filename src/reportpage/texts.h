#pragma once

// Captions and cell texts of the report page.

#include <array>

namespace csb::reporttext {

// ReportGrid, row 0, columns 0 to 6, as the receipt report and a cleared
// sheet show them.
inline constexpr std::array<const char*, 7> kReceiptHeaders = {
    "客户名称", "数量(支)", "材积(m3)", "总价值(元)", "卸码费(元)", "实际价值(元)", "备注"};

// ReportGrid, row 0, columns 0 to 6, as the transfer report writes them.
inline constexpr std::array<const char*, 7> kTransferHeaders = {
    "客户名称", "捆(支)", "材积(m3)", "总价值(元)", "运费(元)", "实际价值(元)", "备注"};

// Page buttons.
inline constexpr const char* kReceiptReport = "制作收货报表";
inline constexpr const char* kTransferReport = "制作调货报表";

// The folder choosers of the two reports.
inline constexpr const char* kReceiptFolderPrompt = "请选择您要制作报表的收货单所在的文件夹目录";
inline constexpr const char* kTransferFolderPrompt = "请选择您要制作报表的调货单所在的文件夹目录";

// The totals row closing a report, column 0, and the units of its cells.
inline constexpr const char* kTotal = "合计";
inline constexpr const char* kPiecesUnit = "支";
inline constexpr const char* kBundlesUnit = "捆(支)";
inline constexpr const char* kVolumeUnit = "立方";
inline constexpr const char* kYuan = "元";
inline constexpr const char* kFeeTotalPrefix = "=码费";
inline constexpr const char* kFreightTotalPrefix = "-运费";
// The remark of a row whose file could not be read as a calculation file.
inline constexpr const char* kUnreadable = "无法读取";
// The remark of a row whose file is a document of another kind (a sawn
// sheet in a receipt report, a log list in a transfer report, a report):
// nothing is read from it.
inline constexpr const char* kNotReceiptList = "不是收货单";
inline constexpr const char* kNotTransferList = "不是调货单";

// Opening and saving report files.
inline constexpr const char* kCaption = "提示：";
inline constexpr const char* kOpenFilter = "打开文件(*.Kvy)|*.Kvy";
inline constexpr const char* kOpenTitle = "只支持打开后缀为Kvy的文件，请选择您要打开的文件名";
inline constexpr const char* kOpened = "你打开的报表是：";
inline constexpr const char* kSaveFilter = "保存文件(*.Kvy)|*.Kvy";
inline constexpr const char* kSaveTitle = "请选择您将要保存的文件到哪个目录并输入文件名";
inline constexpr const char* kExtension = "Kvy";
inline constexpr const char* kTitlePrompt = "请输入您将要保存的收货清单报表的标题！";
// The title suggested is this month's: year, then month.
inline constexpr const char* kTitleForMonth = "%d年%d月份收货清单报表";
inline constexpr const char* kTitleRequired = "您必须输入您将要保存的收货清单报表的标题，才能保存！";
// Printing: the title prompt and the company row's prefix (with its space).
inline constexpr const char* kPrintTitlePrompt = "请输入您的收货清单报表的标题！";
inline constexpr const char* kPrintTitleRequired = "您必须输入您的收货清单报表的标题，才能打印！";
inline constexpr const char* kUnitPrefix = "制表单位： ";
inline constexpr const char* kCannotOpen = "无法打开这个文件，报表没有改变：";
inline constexpr const char* kCannotSave = "保存失败，文件没有写入：";
inline constexpr const char* kCannotListFolder = "无法读取这个文件夹，报表没有改变：";

}  // namespace csb::reporttext
