#pragma once

// Captions and cell texts of the sawn page.

#include <array>

namespace csb::sawntext {

// SawnGrid, row 0, columns 0 to 8 (column 9 has no header).
inline constexpr std::array<const char*, 9> kHeaders = {
    "长(M)", "宽(mm)", "厚(mm)", "支/捆", "捆(把)", "单价(立方/元)", "材积(立方)", "价值(元)", "备注"};

// The totals row of a new or cleared sheet: the column and its text.
struct TotalsCell {
    int column;
    const char* text;
};
inline constexpr std::array<TotalsCell, 6> kTotalsInitial = {
    {{0, "合计"}, {1, "= 捆(支)"}, {3, "= 立方"}, {5, "= 元"}, {6, "-运费 元"}, {7, "= 元"}}};

// Page buttons and hint.
inline constexpr const char* kAddRow = "增加行";
inline constexpr const char* kHint =
    "学会使用快捷键，更快速、更方便！回车键切换列、Tab键切换行！输入错误直接双击修改！";

// Totals row texts written by the recalculation: "=" + number + unit.
inline constexpr const char* kBundlesUnit = "捆(支)";
inline constexpr const char* kVolumeUnit = "立方";
inline constexpr const char* kYuanUnit = "元";

inline constexpr const char* kOverLimit =
    "您单行计算的价值超出10亿啦，无法正确显示，如需单行计算10亿以上，请使用精确计算!";
// The one file dialog of the page serves opening and saving alike.
inline constexpr const char* kFileDialogTitle = "请选择您将要保存的文件到哪个目录并输入文件名";
// Followed by the file's path.
inline constexpr const char* kOtherKind = "这个文件不是锯材计算表（是原木计算清单或报表），列表没有改变：";

}  // namespace csb::sawntext
