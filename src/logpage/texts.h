#pragma once

// Captions and cell texts of the log page.

#include <array>

namespace csb::logtext {

// InputGrid, row 0.
inline constexpr std::array<const char*, 7> kInputHeaders = {
    "跳径(cm)", "卸码费(元)", "计算方式", "检尺长(m)", "检尺径(cm)", "数量(支)", "单价(元)"};

// LogGrid, row 0, columns 0 to 7 (column 8 has no header).
inline constexpr std::array<const char*, 8> kListHeaders = {"检尺长(m)", "检尺径(cm)", "数量(支)", "材积(m3)",
                                                            "单价(元)",  "价值(元)",   "计算方式", "备注"};

// The totals row of a new or cleared list, columns 0 to 5.
inline constexpr std::array<const char*, 6> kTotalsPlaceholder = {"合计", "= 支",     "= 立方",
                                                                  "= 元", "-码费 元", "= 元"};

// Page buttons and hint.
inline constexpr const char* kClearInput = "清空输入";
inline constexpr const char* kClearList = "清空列表";
inline constexpr const char* kHint =
    "学会使用回车键，更快速、更方便！光标在单价上时回车计算结果！输入错误直接下框修改！";

inline constexpr const char* kTotal = "合计";
inline constexpr const char* kOverLimit =
    "您单行计算的价值超出10亿啦，无法正确显示，如需单行计算10亿以上，请使用精确计算!";
inline constexpr const char* kOpenTitle = "只支持打开后缀为Kv的文件，请选择您要打开的文件名";
inline constexpr const char* kSaveTitle = "请选择您将要保存的文件到哪个目录并输入文件名";
// Followed by the file's path.
inline constexpr const char* kOtherKind = "这个文件不是原木计算清单（是锯材计算表或报表），列表没有改变：";

}  // namespace csb::logtext
