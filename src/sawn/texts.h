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
inline constexpr std::array<TotalsCell, 6> kTotalsInitial = {{
    {0, "合计"}, {1, "= 捆(支)"}, {3, "= 立方"}, {5, "= 元"}, {6, "-运费 元"}, {7, "= 元"}}};

// Page buttons and hint.
inline constexpr const char* kAddRow = "增加行";
inline constexpr const char* kHint =
    "学会使用快捷键，更快速、更方便！回车键切换列、Tab键切换行！输入错误直接双击修改！";

}  // namespace csb::sawntext
