#pragma once

// Texts the table documents put on paper, and why a table file could not be
// read, as the clerk is told. UTF-8.

namespace csb::tabletext {

// The footer band: page number and page count, and the date (no leading zeros).
inline constexpr const char* kPageNumber = "第 %d 页 / 共 %d 页";
inline constexpr const char* kDate = "%d-%d-%d";

// The title face when none is set.
inline constexpr const char* kDefaultTitleFace = "黑体";

// Why a table file could not be read.
inline constexpr const char* kTooShort = "文件太短，不是表格文件（不到 ";  // + the size
inline constexpr const char* kTooShortEnd = " 字节）";
inline constexpr const char* kNoMark = "不是表格文件（没有 TBLD 标记）";
inline constexpr const char* kVersion = "不支持这一版的表格文件：第 ";  // + the version
inline constexpr const char* kVersionEnd = " 版";
inline constexpr const char* kTooLarge = "表格太大：";  // + rows × columns

// A damaged file: the part of it that is wrong follows.
inline constexpr const char* kDamaged = "文件已损坏：";
inline constexpr const char* kEndsInside = "不完整";                   // after a part
inline constexpr const char* kNegativeCount = "的个数是负数";          // after a part
inline constexpr const char* kRecordOutside = "记录指向表格以外的格";  // after a part
inline constexpr const char* kNegativeRows = "行数是负数";
inline constexpr const char* kNegativeColumns = "列数是负数";
inline constexpr const char* kNegativeFixed = "固定行数或列数是负数";
inline constexpr const char* kMergeOutside = "合并记录超出表格";
inline constexpr const char* kBadTextLength = "单元格记录的文字长度不对";
inline constexpr const char* kNegativePicture = "单元格记录的图片大小是负数";

// Why a workbook could not be written; the cell's address (B3) or the
// spreadsheet library's own words follow or stand between.
inline constexpr const char* kWorkbookNoMemory = "无法建立电子表格（内存不足）";
inline constexpr const char* kCell = "单元格 ";
inline constexpr const char* kCellOutside = " 在表格以外";
inline constexpr const char* kCellTooLong = " 的文字超过 ";  // + the limit
inline constexpr const char* kCharacters = " 个字";
inline constexpr const char* kColumnWidth = "列宽：";
inline constexpr const char* kWorkbookSaved = "电子表格已经写好了，不能再写一次";
inline constexpr const char* kCannotWriteWorkbook = "无法写出电子表格：";
// The workbook library is loaded at the first export; a copy without it.
inline constexpr const char* kWorkbookLibraryMissing = "找不到电子表格组件：";
// A build without the workbook library.
inline constexpr const char* kNoWorkbookLibrary = "这个版本的程序不能导出电子表格";

// The parts of a table file.
inline constexpr const char* kSettingsPart = "设置部分";
inline constexpr const char* kRowHeightsPart = "行高";
inline constexpr const char* kColumnWidthsPart = "列宽";
inline constexpr const char* kEditorsPart = "列编辑器";
inline constexpr const char* kEditorItemsPart = "列编辑器选项";
inline constexpr const char* kMergesPart = "合并记录";
inline constexpr const char* kCellsPart = "单元格记录";
inline constexpr const char* kCellPart = "单元格";
inline constexpr const char* kFontPart = "字体";
inline constexpr const char* kBackgroundPart = "背景色";
inline constexpr const char* kTextColorPart = "文字颜色";
inline constexpr const char* kFormatPart = "格式";
inline constexpr const char* kAttributeAPart = "属性甲";
inline constexpr const char* kMarginPart = "边距";
inline constexpr const char* kFlagBPart = "标志乙";
inline constexpr const char* kStatePart = "状态";
inline constexpr const char* kRulesAPart = "规则甲记录";
inline constexpr const char* kRulesBPart = "规则乙记录";

}  // namespace csb::tabletext
